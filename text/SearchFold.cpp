/*
 * Folds a text one code point at a time: decode it, fold its case, decompose it canonically, and
 * write back as UTF-8 whatever is no combining accent.
 */
#include "text/SearchFold.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include "common/Utf8Text.h"

namespace orvanta {

namespace {

bool IsLetterAccent(char32_t Code) { return Code >= 0x300 && Code <= 0x36F; }

}  // namespace

std::string FoldForSearch(std::string_view Utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* decomposition = icu::Normalizer2::getNFDInstance(status);
    std::string folded;
    folded.reserve(Utf8.size());
    for (std::size_t at = 0; at < Utf8.size();) {
        const TUtf8Character character = DecodeUtf8Character(Utf8, at);
        at += character.Length;
        if (!character.Valid) {
            AppendUtf8(folded, U'\uFFFD');
            continue;
        }
        const auto code =
            static_cast<UChar32>(u_foldCase(static_cast<UChar32>(character.CodePoint), U_FOLD_CASE_DEFAULT));
        icu::UnicodeString parts;
        // Nothing below U+00C0 has a canonical decomposition, so the lookup is skipped there;
        // without a normalizer, too, the case-folded code point is written whole. "Ё" (U+0401)
        // folds to U+0451, whose parts are U+0435 and U+0308, and only U+0435 is kept.
        if (code < 0xC0 || U_FAILURE(status) || !decomposition->getDecomposition(code, parts)) {
            if (!IsLetterAccent(static_cast<char32_t>(code))) AppendUtf8(folded, static_cast<char32_t>(code));
            continue;
        }
        for (int32_t i = 0; i < parts.length(); i = parts.moveIndex32(i, 1)) {
            const auto part = static_cast<char32_t>(parts.char32At(i));
            if (!IsLetterAccent(part)) AppendUtf8(folded, part);
        }
    }
    return folded;
}

}  // namespace orvanta
