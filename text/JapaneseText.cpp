#include "text/JapaneseText.h"

#include <unicode/uscript.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "text/Hepburn.h"
#include "text/IcuTransforms.h"
#include "text/JapaneseReading.h"

namespace orvanta {

namespace {

constexpr UChar32 ProlongedSoundMark = 0x30FC;  // ー

constexpr std::string_view Particle = "助詞";
constexpr std::string_view AuxiliaryVerb = "助動詞";
constexpr std::string_view ConjunctiveParticle = "接続助詞";

icu::UnicodeString Unicode(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

bool HoldsHan(const icu::UnicodeString& text) {
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        UErrorCode status = U_ZERO_ERROR;
        if (uscript_getScript(text.char32At(i), &status) == USCRIPT_HAN) return true;
    }
    return false;
}

// The kana of a word. A word that the dictionary does not know is read from
// its own kana; its Han, if any, one character at a time, and a character
// that even then has no reading by its Mandarin one, as the last resort.
icu::UnicodeString KanaOf(const TJapaneseWord& word, const TJapaneseReading& reading,
                          const TIcuTransforms& transforms) {
    if (!word.Pronunciation.empty()) return Unicode(word.Pronunciation);
    icu::UnicodeString surface = Unicode(word.Surface);
    if (!HoldsHan(surface)) return surface;
    icu::UnicodeString kana;
    for (int32_t i = 0; i < surface.length(); i = surface.moveIndex32(i, 1)) {
        const icu::UnicodeString character(surface.char32At(i));
        std::string utf8;
        character.toUTF8String(utf8);
        const std::vector<TJapaneseWord> alone = reading.Words(utf8);
        if (alone.size() == 1 && !alone[0].Pronunciation.empty()) {
            kana += Unicode(alone[0].Pronunciation);
        } else if (HoldsHan(character)) {
            icu::UnicodeString mandarin(character);
            transforms.Apply(TTransform::HanLatin, mandarin);
            kana += mandarin;
        } else {
            kana += character;
        }
    }
    return kana;
}

// An inflection that MeCab cuts off its verb: an auxiliary verb, or the
// te-form's て/で and the conditional ば. It is written as part of the verb
// ("会いたくて" as "Aitakute", not "Ai Taku Te").
bool JoinsVerb(const TJapaneseWord& word) {
    if (word.PartOfSpeech == AuxiliaryVerb) return true;
    return word.PartOfSpeech == Particle && word.Subclass == ConjunctiveParticle &&
           (word.Surface == "て" || word.Surface == "で" || word.Surface == "ば");
}

bool TakesInflection(std::string_view part_of_speech) {
    return part_of_speech == "動詞" || part_of_speech == "形容詞" || part_of_speech == AuxiliaryVerb;
}

// Kana that cannot begin a word: the small ones, which join the syllable
// before them, and "ー", which draws out its vowel.
bool JoinsSyllableBefore(char16_t c) {
    constexpr std::u16string_view Small = u"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮー";
    return Small.find(c) != std::u16string_view::npos;
}

bool IsSmallTsu(char16_t c) { return c == u'っ' || c == u'ッ'; }

// The particles written in lower case, by their pronunciation: の, を (ヲ),
// は (ワ), に, と, へ (エ), が, で, も.
bool IsLowerCaseParticle(const TJapaneseWord& word) {
    constexpr std::array<std::string_view, 9> Pronunciations = {"ノ", "ヲ", "ワ", "ニ", "ト", "エ", "ガ", "デ", "モ"};
    return word.PartOfSpeech == Particle &&
           std::find(Pronunciations.begin(), Pronunciations.end(), word.Pronunciation) != Pronunciations.end();
}

struct TKanaWord {
    icu::UnicodeString Kana;
    std::string PartOfSpeech;  // of its last piece that MeCab knew
    bool LowerCase = false;
};

}  // namespace

bool IsKana(UChar32 CodePoint) {
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(CodePoint, &status);
    return script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA;
}

bool IsJapaneseLetter(UChar32 CodePoint) {
    if (CodePoint == ProlongedSoundMark) return true;
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(CodePoint, &status);
    return script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA || script == USCRIPT_HAN;
}

icu::UnicodeString JapaneseInLatin(const icu::UnicodeString& Run, const TJapaneseReading& Reading,
                                   const TIcuTransforms& Transforms) {
    std::string utf8;
    Run.toUTF8String(utf8);
    // Words are MeCab's, but for the pieces that belong to the word before:
    // a small kana or "ー" that MeCab set apart, the syllable after a small
    // ッ (which doubles its consonant), and a verb's inflection.
    std::vector<TKanaWord> words;
    for (const TJapaneseWord& word : Reading.Words(utf8)) {
        icu::UnicodeString kana = KanaOf(word, Reading, Transforms);
        if (kana.isEmpty()) continue;
        if (!words.empty()) {
            TKanaWord& before = words.back();
            const bool inflection = TakesInflection(before.PartOfSpeech) && JoinsVerb(word);
            if (inflection || JoinsSyllableBefore(kana.charAt(0)) ||
                IsSmallTsu(before.Kana.charAt(before.Kana.length() - 1))) {
                before.Kana += kana;
                if (inflection) before.PartOfSpeech = word.PartOfSpeech;
                continue;
            }
        }
        words.push_back({std::move(kana), word.PartOfSpeech, IsLowerCaseParticle(word)});
    }
    icu::UnicodeString result;
    for (const TKanaWord& word : words) {
        std::string latin = HepburnOf(word.Kana, Transforms);
        if (latin.empty()) continue;
        if (!word.LowerCase && latin[0] >= 'a' && latin[0] <= 'z') latin[0] = static_cast<char>(latin[0] - 'a' + 'A');
        if (!result.isEmpty()) result += u' ';
        result += Unicode(latin);
    }
    return result;
}

}  // namespace orvanta
