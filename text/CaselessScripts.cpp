#include "text/CaselessScripts.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <optional>
#include <string>

#include "text/IcuTransforms.h"
#include "text/TransliterationCache.h"

namespace orvanta {

namespace {

constexpr UChar32 CombiningDiaeresis = 0x0308;
constexpr UChar32 ModifierPrime = 0x02B9;  // ICU's separator in Thai (p̣hās̄ʹā)
constexpr UChar32 Virama = 0x094D;
constexpr UChar32 Nukta = 0x093C;
constexpr UChar32 CombiningAcute = 0x0301;
constexpr UChar32 CombiningDotBelow = 0x0323;
constexpr UChar32 CombiningDotAbove = 0x0307;
constexpr UChar32 CombiningCandrabindu = 0x0310;

bool IsDevanagariConsonant(UChar32 c) { return (c >= 0x0915 && c <= 0x0939) || (c >= 0x0958 && c <= 0x095F); }
bool IsDevanagariLetter(UChar32 c) { return (c >= 0x0904 && c <= 0x0939) || (c >= 0x0958 && c <= 0x0961); }

// Hindi does not speak the vowel of a word's last consonant ("दिल" is "dil",
// not "dila"): a virama after it says so to ICU, which writes every vowel
// Sanskrit would. A word of one letter keeps it.
icu::UnicodeString WithoutFinalVowel(const icu::UnicodeString& word) {
    int32_t last = word.length();
    if (last == 0) return word;
    last = word.moveIndex32(last, -1);
    UChar32 c = word.char32At(last);
    if (c == Nukta && last > 0) {
        last = word.moveIndex32(last, -1);
        c = word.char32At(last);
    }
    if (!IsDevanagariConsonant(c)) return word;
    bool earlier_letter = false;
    for (int32_t i = 0; i < last && !earlier_letter; i = word.moveIndex32(i, 1)) {
        earlier_letter = IsDevanagariLetter(word.char32At(i));
    }
    if (!earlier_letter) return word;
    icu::UnicodeString result(word);
    result.append(Virama);
    return result;
}

// ISO 15919, which ICU writes, as Hindi names are spelt in Latin letters:
// ś and ṣ as "sh", c as "ch" and ch as "chh", the nasal marks (ṁ, m̐) as "n"
// but before p, b and m.
icu::UnicodeString HindiSpelling(const icu::UnicodeString& iso) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return iso;
    const icu::UnicodeString decomposed = nfd->normalize(iso, status);
    icu::UnicodeString spelt;
    for (int32_t i = 0; i < decomposed.length(); ++i) {
        const char16_t c = decomposed.charAt(i);
        const char16_t next = i + 1 < decomposed.length() ? decomposed.charAt(i + 1) : u'\0';
        if (c == u'c') {
            spelt += next == u'h' ? u"chh" : u"ch";
            if (next == u'h') ++i;
        } else if (c == u's' && (next == CombiningAcute || next == CombiningDotBelow)) {
            spelt += u"sh";
            ++i;
        } else if (c == u'm' && (next == CombiningDotAbove || next == CombiningCandrabindu)) {
            const char16_t after = i + 2 < decomposed.length() ? decomposed.charAt(i + 2) : u'\0';
            spelt += after == u'p' || after == u'b' || after == u'm' ? u'm' : u'n';
            ++i;
        } else {
            spelt += c;
        }
    }
    return nfc->normalize(spelt, status);
}

// The surnames most Chinese people carry, in simplified and traditional
// characters, sorted. A name (a word of two or three characters led by one)
// is written a syllable at a time, as such names are on record sleeves: "王菲"
// as "Wang Fei", "邓丽君" as "Deng Li Jun".
constexpr std::u16string_view Surnames =
    u"丁万严于任伍何余侯傅冯刘卢叶吕吴周唐夏姚姜孙孟宋尹崔廖张彭徐戴方曹曾朱李杜杨林梁欧武段毛江汤汪沈"
    u"洪潘熊王田白石秦程罗胡范董蒋蔡蔣薛袁许谢谭贺贾赵邓邱邵郑郭金钟钱陆陈陳陶雷韦韩顾马高魏黄黎黃龍龙"
    u"張劉葉呂吳孫楊羅許謝譚賀賈趙鄧鄭鍾錢陸韋韓顧馬";

bool IsSurname(char16_t c) { return Surnames.find(c) != std::u16string_view::npos; }

}  // namespace

icu::UnicodeString HanInLatin(const icu::UnicodeString& Run, const TIcuTransforms& Transforms,
                              TTransliterationCache& Words) {
    icu::UnicodeString latin;
    int32_t start = 0;
    for (const int32_t end : Transforms.WordEnds(Run)) {
        const icu::UnicodeString word(Run, start, end - start);
        start = end;
        std::string key;
        word.toUTF8String(key);
        icu::UnicodeString mandarin;
        if (const std::optional<std::string> known = Words.Find(key, false)) {
            mandarin = icu::UnicodeString::fromUTF8(*known);
        } else {
            mandarin = word;
            Transforms.Apply(TTransform::HanLatin, mandarin);
            // ICU writes each syllable apart; a word's syllables make one word.
            const int32_t characters = word.countChar32();
            if (!((characters == 2 || characters == 3) && IsSurname(word.charAt(0)))) {
                mandarin.findAndReplace(u" ", icu::UnicodeString());
            }
            std::string value;
            mandarin.toUTF8String(value);
            Words.Add(key, false, value);
        }
        if (!latin.isEmpty()) latin += u' ';
        latin += mandarin;
    }
    return CapitalisedWords(WithoutToneMarks(latin));
}

icu::UnicodeString WithoutToneMarks(const icu::UnicodeString& Latin) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return Latin;
    const icu::UnicodeString decomposed = nfd->normalize(Latin, status);
    icu::UnicodeString plain;
    for (int32_t i = 0; i < decomposed.length(); i = decomposed.moveIndex32(i, 1)) {
        const UChar32 c = decomposed.char32At(i);
        if (c == ModifierPrime) continue;
        if (u_charType(c) == U_NON_SPACING_MARK && c != CombiningDiaeresis) continue;
        plain.append(c);
    }
    return nfc->normalize(plain, status);
}

icu::UnicodeString CapitalisedWords(const icu::UnicodeString& Latin) {
    icu::UnicodeString result;
    bool word_start = true;
    for (int32_t i = 0; i < Latin.length(); i = Latin.moveIndex32(i, 1)) {
        UChar32 c = Latin.char32At(i);
        if (u_isUWhiteSpace(c)) {
            word_start = true;
        } else if (c == u'\'' || c == 0x02BB || c == 0x02BC || c == 0x02BE || c == 0x02BF) {
            // An apostrophe before the first letter (Arabic's and Hebrew's 'ayn) keeps the word's start.
        } else if (u_isalpha(c)) {
            if (word_start) c = u_toupper(c);
            word_start = false;
        } else {
            word_start = false;
        }
        result.append(c);
    }
    return result;
}

icu::UnicodeString OtherScriptInLatin(const icu::UnicodeString& Run, UScriptCode Script,
                                      const TIcuTransforms& Transforms) {
    const bool hindi = Script == USCRIPT_DEVANAGARI;
    icu::UnicodeString latin = hindi ? WithoutFinalVowel(Run) : Run;
    Transforms.Apply(TTransform::AnyLatin, latin);
    return hindi ? HindiSpelling(latin) : latin;
}

}  // namespace orvanta
