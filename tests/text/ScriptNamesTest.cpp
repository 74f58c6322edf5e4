// Real names in each script and what the library should keep of them, as a
// reader of that script would accept them (checked by reading, not taken
// from the code's output).

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string_view>

#include "tests/text/Latin1Names.h"
#include "text/Transliteration.h"

namespace orvanta {
namespace {

struct TName {
    std::string_view Case;
    std::string_view Unicode;
    std::string_view Library;  // UTF-8 here; Latin-1 in the library
};

constexpr std::array<TName, 61> Names{{
    // Cyrillic, by BGN/PCGN: Russian unless the text shows Ukrainian or Belarusian letters.
    {"RussianComposer", "Пётр Ильич Чайковский", "Pëtr Il'ich Chaykovskiy"},
    {"RussianBand", "Кино - Группа крови", "Kino - Gruppa krovi"},
    {"RussianWithoutBgnDot", "Детство", "Detstvo"},
    {"RussianHardSign", "Подъезд", "Pod\"yezd"},
    {"RussianUpperCase", "ЗЕМФИРА", "ZEMFIRA"},
    {"RussianInitial", "Ж. Петров", "Zh. Petrov"},
    {"UkrainianByI", "Руслана - Дикі танці", "Ruslana - Dyki tantsi"},
    {"UkrainianByYi", "Київ", "Kyyiv"},
    {"UkrainianByGhe", "Ґанок", "Ganok"},
    {"BelarusianByShortU", "Янка Купала - Паўлінка", "Yanka Kupala - Pawlinka"},
    {"SerbianLettersThroughAnyLatin", "Ђорђе Балашевић", "Dorde Balashevic"},
    {"KazakhLetters", "Қазақстан Үні", "Kazakstan Üni"},
    // Greek by BGN/PCGN, which marks the stress.
    {"Greek", "Μίκης Θεοδωράκης", "Míkis Theodhorákis"},
    {"GreekSinger", "Νίκος Ξυλούρης", "Níkos Xiloúris"},
    // Scripts that ICU writes letter by letter; words start with a capital.
    {"Hebrew", "עומר אדם", "'Wmr 'Dm"},
    {"Arabic", "فيروز", "Fyrwz"},
    {"ArabicWords", "أم كلثوم", "Am Klthwm"},
    {"Thai", "ภาษาไทย", "Phasa Thiy"},
    // Devanagari: ISO 15919 without its marks, and Hindi's silent last vowel.
    {"Hindi", "लता मंगेशकर", "Lata Mangeshakar"},
    {"HindiTitle", "दिल से", "Dil Se"},
    {"HindiNasal", "चाँद छुपा बादल में", "Chand Chhupa Badal Men"},
    // Hangul by the Revised Romanization.
    {"KoreanBand", "방탄소년단", "Bangtansonyeondan"},
    {"KoreanSong", "아이유 - 좋은 날", "Aiyu - Joh-eun Nal"},
    // Han without kana: Mandarin, without tones, a word at a time.
    {"ChineseArtistAndSong", "周杰倫 - 稻香", "Zhou Jie Lun - Daoxiang"},
    {"ChineseName", "王菲", "Wang Fei"},
    {"ChineseSong", "邓丽君 - 月亮代表我的心", "Deng Li Jun - Yueliang Daibiao Wode Xin"},
    {"ChineseUmlaut", "女", "Nü"},
    {"ChineseBesideLatin", "Jay周杰倫", "Jay Zhou Jie Lun"},
    // Latin letters beyond Latin-1.
    {"Polish", "Zażółć gęślą jaźń", "Zazólc gesla jazn"},
    {"PolishStroke", "Czesław Niemen - Łódź", "Czeslaw Niemen - Lódz"},
    {"Czech", "Antonín Dvořák", "Antonín Dvorák"},
    {"CzechSentence", "Příliš žluťoučký kůň", "Prílis zlutoucký kun"},
    {"Turkish", "Tarkan - Şımarık", "Tarkan - Simarik"},
    {"TurkishDottedI", "İstanbul, Barış Manço", "Istanbul, Baris Manço"},
    {"Vietnamese", "Nguyễn", "Nguyên"},
    {"VietnameseMarks", "Trịnh Công Sơn - Mỹ Tâm ở ầ", "Trinh Công Son - My Tâm o â"},
    {"Hungarian", "Erdős Ő Ű ű", "Erdös Ö Ü ü"},
    {"Ligatures", "œuvre ǅ Ǆ", "oeuvre Dz DZ"},
    {"Azerbaijani", "Heydər Əliyev", "Heydar Aliyev"},
    {"MarkWithoutLatin1Letter", "q\u0301", "q"},
    // Typographic marks, spaces and invisible characters.
    {"DoubleQuotes", "„Eins“ “Two”", "\"Eins\" \"Two\""},
    {"SingleQuotes", "‘one’ ‹two› ʹ ʿ ʾ ʺ", "'one' 'two' ' ' ' \""},
    {"GuillemetsStay", "«Ciao»", "«Ciao»"},
    {"Dashes", "A – B — C", "A - B - C"},
    {"Ellipsis", "Wait…", "Wait..."},
    {"OtherSpaces", "a\u2003b\u202Fc\u205Fd\u3000e\u2009f", "a b c d e f"},
    {"NoBreakSpaceStays", "a\u00A0b", "a\u00A0b"},
    {"ZeroWidth", "a\u200Bb\u200Cc\u200Dd\u2060e\uFEFFf", "abcdef"},
    {"CornerBrackets", "「Hello」", "\"Hello\""},
    {"FullWidthLatin", "ＡＢＣ１２３", "ABC123"},
    // What has no Latin-1 form.
    {"Emoji", "I 😀 you", "I ? you"},
    {"EmojiWithVariationSelector", "I ❤️ you", "I ? you"},
    {"EmojiSequence", "👨\u200D👩\u200D👧", "???"},
    {"Symbols", "€5 ✓", "?5 ?"},
    {"CompatibilityForm", "Brand™", "BrandTM"},
    // Kana in a song that is not Japanese: Hepburn from the kana themselves.
    {"KanaGenre", "ポップ", "Poppu"},
    {"HalfWidthKana", "ｶﾀｶﾅ", "Katakana"},
    {"MixedScripts", "Ωmega 東京 ✓", "Omega Dongjing ?"},
    {"CyrillicBesideLatin", "DJ Смэш", "DJ Smesh"},
    {"LatinOneStays", "Café Naïve Ærø ß ñ ¿½", "Café Naïve Ærø ß ñ ¿½"},
    {"Empty", "", ""},
}};

void PrintTo(const TName& name, std::ostream* out) { *out << name.Case; }

class ScriptNames : public testing::TestWithParam<TName> {};

TEST_P(ScriptNames, BecomeTheLibrarysLatinOneText) {
    const TName& name = GetParam();
    EXPECT_EQ(ProgramTransliteration().LibraryText(name.Unicode, false), Latin1(name.Library)) << name.Unicode;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptNames, testing::ValuesIn(Names),
                         [](const testing::TestParamInfo<TName>& name) { return std::string(name.param.Case); });

}  // namespace
}  // namespace orvanta
