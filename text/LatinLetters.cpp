#include "text/LatinLetters.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <optional>

#include "text/IcuTransforms.h"
#include "text/TypographicMarks.h"

namespace orvanta {

namespace {

bool IsMark(UChar32 c) {
    const int8_t type = u_charType(c);
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

bool IsLatin1(const icu::UnicodeString& text) {
    for (int32_t i = 0; i < text.length(); ++i) {
        if (text.charAt(i) > 0xFF) return false;
    }
    return true;
}

void AppendLatin1(std::string& bytes, const icu::UnicodeString& text) {
    for (int32_t i = 0; i < text.length(); ++i) bytes += static_cast<char>(text.charAt(i));
}

// Letters whose nearest Latin-1 form no decomposition gives: the double
// acute of Hungarian is nearest to the diaeresis; the schwa of Azerbaijani
// (and of Kazakh's ә, as Any-Latin writes it) is spelt "a" (Əliyev as Aliyev).
std::optional<char> NearestLetter(UChar32 c) {
    switch (c) {
        case 0x0150: return '\xD6';  // Ő: Ö
        case 0x0151: return '\xF6';  // ő: ö
        case 0x0170: return '\xDC';  // Ű: Ü
        case 0x0171: return '\xFC';  // ű: ü
        case 0x018F: return 'A';     // Ə
        case 0x0259: return 'a';     // ə
        default: return std::nullopt;
    }
}

// A letter with its marks (ễ, or q with an acute): the letter with the
// longest leading run of its marks that still makes one Latin-1 character
// (ê); nothing when even the bare letter is beyond Latin-1.
std::optional<char> Latin1Letter(const icu::UnicodeString& cluster) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::nullopt;
    const icu::UnicodeString decomposed = nfd->normalize(cluster, status);
    if (U_FAILURE(status) || decomposed.isEmpty() || decomposed.charAt(0) > 0xFF) return std::nullopt;
    std::optional<char> best;
    for (int32_t length = 1; length <= decomposed.length(); ++length) {
        const icu::UnicodeString composed = nfc->normalize(decomposed.tempSubString(0, length), status);
        if (U_FAILURE(status)) break;
        if (composed.length() == 1 && composed.charAt(0) <= 0xFF) best = static_cast<char>(composed.charAt(0));
    }
    return best;
}

// One code point beyond Latin-1 with no marks after it, in Latin-1.
void AppendSingle(std::string& bytes, UChar32 c, const TIcuTransforms& transforms) {
    if (const std::optional<std::string_view> plain = PlainMark(static_cast<char32_t>(c))) {
        bytes += *plain;
        return;
    }
    // Invisible (variation selectors, tags) or a mark on nothing: dropped.
    if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || IsMark(c)) return;
    if (const std::optional<char> letter = NearestLetter(c)) {
        bytes += *letter;
        return;
    }
    const icu::UnicodeString single(c);
    if (const std::optional<char> letter = Latin1Letter(single)) {
        bytes += *letter;
        return;
    }
    icu::UnicodeString ascii(single);
    transforms.Apply(TTransform::LatinAscii, ascii);
    if (ascii != single && IsLatin1(ascii)) {
        AppendLatin1(bytes, ascii);
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    if (U_SUCCESS(status)) {
        const icu::UnicodeString compatible = nfkc->normalize(single, status);
        if (U_SUCCESS(status) && compatible != single && IsLatin1(compatible)) {
            AppendLatin1(bytes, compatible);
            return;
        }
    }
    // A spacing modifier (ˌ, ˈ) that a transform left as a mark of a letter.
    if (c >= 0x02B0 && c <= 0x02FF) return;
    bytes += '?';
}

}  // namespace

std::string Latin1Of(const icu::UnicodeString& Text, const TIcuTransforms& Transforms) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(Text.length()));
    int32_t i = 0;
    while (i < Text.length()) {
        const UChar32 c = Text.char32At(i);
        int32_t next = Text.moveIndex32(i, 1);
        int32_t after_marks = next;
        while (after_marks < Text.length() && IsMark(Text.char32At(after_marks))) {
            after_marks = Text.moveIndex32(after_marks, 1);
        }
        if (after_marks > next && !IsMark(c)) {
            // A letter with marks that did not compose into one character.
            if (const std::optional<char> letter = Latin1Letter(Text.tempSubStringBetween(i, after_marks))) {
                bytes += *letter;
                i = after_marks;
                continue;
            }
        }
        if (c <= 0xFF) {
            bytes += static_cast<char>(c);
        } else {
            AppendSingle(bytes, c, Transforms);
        }
        i = next;
    }
    return bytes;
}

}  // namespace orvanta
