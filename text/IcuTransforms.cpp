/*
 * Runs ICU's transliterators and its word breaks as objects that are made lazily and then kept.
 * Apply takes the enum value as the index of both a slot and an ICU id, makes the transform if
 * need be, and runs it under that slot's lock, so different transforms do not wait for each other
 * here. WordEnds does likewise with its one break iterator.
 */
#include "text/IcuTransforms.h"

#include <unicode/translit.h>

#include <string>
#include <string_view>

namespace orvanta {

namespace {

// Indexed by TTransform, so the order must stay that of its enumerators: HanLatin is 4 and picks
// "Han-Latin".
constexpr std::array<std::string_view, TransformCount> TransformIds = {
    "Russian-Latin/BGN", "Ukrainian-Latin/BGN", "Belarusian-Latin/BGN", "Greek-Latin/BGN", "Han-Latin",
    "Katakana-Latin",    "Any-Latin",           "Latin-ASCII",
};

std::unique_ptr<icu::Transliterator> MakeTransform(std::string_view id) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transform(icu::Transliterator::createInstance(
        icu::UnicodeString::fromUTF8(icu::StringPiece(id.data(), static_cast<int32_t>(id.size()))), UTRANS_FORWARD,
        status));
    if (U_FAILURE(status) || !transform) {
        throw ETransliterationError("ICU has no transform \"" + std::string(id) + "\": " + u_errorName(status));
    }
    return transform;
}

}  // namespace

TIcuTransforms::TIcuTransforms() = default;
TIcuTransforms::~TIcuTransforms() = default;

void TIcuTransforms::Apply(TTransform Which, icu::UnicodeString& Text) const {
    TSlot& slot = FSlots[static_cast<std::size_t>(Which)];
    // A throw leaves the flag unset, so the next call tries again.
    std::call_once(slot.Made, [&] { slot.Transform = MakeTransform(TransformIds[static_cast<std::size_t>(Which)]); });
    const std::lock_guard lock(slot.Use);
    slot.Transform->transliterate(Text);
}

std::vector<int32_t> TIcuTransforms::WordEnds(const icu::UnicodeString& Text) const {
    std::call_once(FWordsMade, [this] {
        UErrorCode status = U_ZERO_ERROR;
        FWords.reset(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !FWords) {
            FWords.reset();
            throw ETransliterationError(std::string("ICU has no word breaks: ") + u_errorName(status));
        }
    });
    std::vector<int32_t> ends;
    const std::lock_guard lock(FWordsUse);
    FWords->setText(Text);
    FWords->first();
    // Offsets count UTF-16 units, and the starting 0 is left out: two words of two units give 2,
    // 4.
    for (int32_t end = FWords->next(); end != icu::BreakIterator::DONE; end = FWords->next()) ends.push_back(end);
    // The iterator keeps no pointer into the text past this call.
    FWords->setText(icu::UnicodeString());
    return ends;
}

}  // namespace orvanta
