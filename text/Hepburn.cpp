#include "text/Hepburn.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <string_view>

#include "text/IcuTransforms.h"

namespace orvanta {

namespace {

bool IsVowel(char c) { return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o'; }
bool IsConsonant(char c) { return c >= 'a' && c <= 'z' && !IsVowel(c); }

// The consonants of the syllable that ends at the end of Latin (before its vowel).
std::string_view ConsonantsBefore(const std::string& latin, std::size_t vowel) {
    std::size_t start = vowel;
    while (start > 0 && IsConsonant(latin[start - 1])) --start;
    return std::string_view(latin).substr(start, vowel - start);
}

bool EndsWithPalatal(std::string_view consonants) {
    return consonants.ends_with("sh") || consonants.ends_with("ch") || consonants.ends_with("j");
}

// A small kana joined to the syllable at the end of Latin.
void JoinSmallKana(std::string& latin, std::string_view small) {
    if (small == "tsu") return;  // a small ッ before no consonant: nothing to double
    if (small == "ka" || small == "ke" || latin.empty() || !IsVowel(latin.back())) {
        latin += small;
        return;
    }
    const char vowel = latin.back();
    const std::string_view consonants = ConsonantsBefore(latin, latin.size() - 1);
    const bool bare = consonants.empty();
    if (small.size() == 2 && small[0] == 'y') {  // ャ ュ ョ: kya, sha, ju, dyu, fyu
        latin.pop_back();
        if (!EndsWithPalatal(consonants)) latin += 'y';
        latin += small[1];
        return;
    }
    if (small == "wa") {  // ヮ: kwa
        latin.pop_back();
        latin += small;
        return;
    }
    const char added = small[0];         // ァ ィ ゥ ェ ォ
    if (vowel == 'i' && added == 'e') {  // she, che, je, kye, ye
        latin.pop_back();
        if (!EndsWithPalatal(consonants)) latin += 'y';
        latin += 'e';
    } else if (vowel == 'u' && (bare || consonants.ends_with('k') || consonants.ends_with('g'))) {
        latin.pop_back();  // wi, we, wo, kwa, gwa
        latin += 'w';
        latin += added;
    } else if (bare) {
        if (added != vowel) latin += added;  // アァ: a vowel drawn out, written once
    } else {
        latin.back() = added;  // tu, du, va, fa, tsa, ti, si
    }
}

// ICU's Latin with every "~" resolved.
std::string WithoutTildes(const std::string& icu_latin) {
    std::string latin;
    latin.reserve(icu_latin.size());
    for (std::size_t i = 0; i < icu_latin.size(); ++i) {
        if (icu_latin[i] != '~') {
            latin += icu_latin[i];
            continue;
        }
        const std::string_view rest = std::string_view(icu_latin).substr(i + 1);
        std::size_t length = 0;
        if (rest.starts_with("tsu")) {
            length = 3;
        } else if (rest.size() >= 2 && (rest[0] == 'y' || rest[0] == 'w' || rest[0] == 'k') && IsVowel(rest[1])) {
            length = 2;
        } else if (!rest.empty() && IsVowel(rest[0])) {
            length = 1;
        }
        if (length > 0) JoinSmallKana(latin, rest.substr(0, length));
        i += length;
    }
    return latin;
}

}  // namespace

icu::UnicodeString KatakanaOf(const icu::UnicodeString& Kana) {
    icu::UnicodeString katakana(Kana);
    for (int32_t i = 0; i < katakana.length(); ++i) {
        char16_t c = katakana.charAt(i);
        if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E) c = static_cast<char16_t>(c + 0x60);
        switch (c) {
            case 0x30F2: c = 0x30AA; break;  // ヲ: o
            case 0x30C2: c = 0x30B8; break;  // ヂ: ji
            case 0x30C5: c = 0x30BA; break;  // ヅ: zu
            case 0x30F0: c = 0x30A4; break;  // ヰ: i
            case 0x30F1: c = 0x30A8; break;  // ヱ: e
            default: break;
        }
        katakana.setCharAt(i, c);
    }
    return katakana;
}

std::string HepburnOf(const icu::UnicodeString& Kana, const TIcuTransforms& Transforms) {
    icu::UnicodeString latin = KatakanaOf(Kana);
    Transforms.Apply(TTransform::KatakanaLatin, latin);
    // ICU writes a long vowel with a macron (and a lone "ー" as a macron on
    // nothing): Hepburn's long vowel, written once.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString plain;
    if (U_SUCCESS(status)) latin = nfd->normalize(latin, status);
    for (int32_t i = 0; i < latin.length(); i = latin.moveIndex32(i, 1)) {
        const UChar32 c = latin.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) plain.append(c);
    }
    std::string utf8;
    plain.toUTF8String(utf8);
    return WithoutTildes(utf8);
}

}  // namespace orvanta
