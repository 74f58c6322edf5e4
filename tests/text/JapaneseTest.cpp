// Japanese by its own reading: MeCab's words and their pronunciation, in
// Hepburn; the song's kana decide that it is Japanese.

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string_view>

#include "tests/text/Latin1Names.h"
#include "text/Hepburn.h"
#include "text/IcuTransforms.h"
#include "text/Transliteration.h"

namespace orvanta {
namespace {

// Checks how Japanese text becomes Latin letters, from single kana up to whole songs. A table of
// names runs through the program's shared transliteration as one parameterised test, with the
// Japanese reading requested explicitly. Further tests take the steps apart: kana to Hepburn, the
// decision from a song's title, artist and album that it is Japanese, the fallback without a
// dictionary, and the search for kana. The first field names the test case, so it must be unique
// and consist of letters, digits or underscores.
struct TJapanese {
    std::string_view Case;
    std::string_view Unicode;
    std::string_view Library;
};

// The array's size has to follow the list: with too large a number the rest would be filled with
// empty cases, and too small a one does not compile.
constexpr std::array<TJapanese, 22> JapaneseNames{{
    {"ArtistAndSong", "宇多田ヒカル - 花束を君に", "Utada Hikaru - Hanataba o Kimi ni"},
    {"DictionaryReading", "千と千尋の神隠し", "Sen to Chihiro no Kamigakushi"},
    {"LongVowelWrittenOnce", "坂本龍一", "Sakamoto Ryuichi"},
    {"LongVowelOfTheDictionary", "戦場のメリークリスマス", "Senjo no Merikurisumasu"},
    {"ParticleWa", "君の名は", "Kimi no Na wa"},
    {"ParticlesWaAndE", "私は東京へ行きます", "Watashi wa Tokyo e Ikimasu"},
    {"ParticleWoAndTeForm", "上を向いて歩こう", "Ue o Muite Arukou"},
    {"ParticleGa", "君がいれば", "Kimi ga Ireba"},
    {"OtherParticlesCapitalised", "世界に一つだけの花", "Sekai ni Hitotsu Dake no Hana"},
    {"InflectionsJoinTheVerb", "会いたくて 会いたくて", "Aitakute Aitakute"},
    {"NegativeTeForm", "負けないで", "Makenaide"},
    {"SmallTsuDoublesAcrossWords", "待って", "Matte"},
    {"SmallTsuAtTheEnd", "アッ", "A"},
    {"LoneProlongedSoundMark", "きゃりーぱみゅぱみゅ", "Kyari Pamyupamyu"},
    {"SmallKanaSetApartByMeCab", "ちゅーりっぷ", "Churippu"},
    {"UnknownWordFromItsKana", "ヒカル", "Hikaru"},
    {"NoTildeForExtendedKana", "ウィンター ジェラシー ファンタジー", "Winta Jerashi Fantaji"},
    {"LatinAndDigitsStayInPlace", "AKB48の歌", "AKB48 no Uta"},
    {"LatinTitleBesideKana", "Perfume - ポリリズム", "Perfume - Pori Rizumu"},
    {"IdeographicPunctuation", "雨、雪。", "Ame, Yuki."},
    {"MiddleDotBetweenNames", "ミスター・チルドレン", "Misuta Chirudoren"},
    {"HalfWidthKana", "ﾗｰﾒﾝ", "Ramen"},
}};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of TJapanese.
// Failures then show the case's name instead of the raw contents.
void PrintTo(const TJapanese& name, std::ostream* out) { *out << name.Case; }

class JapaneseSongs : public testing::TestWithParam<TJapanese> {};

TEST_P(JapaneseSongs, AreReadTheJapaneseWay) {
    // Stops here with a clear message, because without the dictionary the Han would get Mandarin
    // readings and the comparison would fail for a misleading reason.
    ASSERT_TRUE(ProgramTransliteration().ReadsJapanese()) << "the IPA dictionary is not installed";
    const TJapanese& name = GetParam();
    // Passing true settles the reading from outside, so names without any kana, such as "坂本龍一",
    // are read as Japanese too. The expected text is UTF-8 in the table and is converted to
    // Latin-1 for the comparison.
    EXPECT_EQ(ProgramTransliteration().LibraryText(name.Unicode, true), Latin1(name.Library)) << name.Unicode;
}

INSTANTIATE_TEST_SUITE_P(Japanese, JapaneseSongs, testing::ValuesIn(JapaneseNames),
                         [](const testing::TestParamInfo<TJapanese>& name) { return std::string(name.param.Case); });

// ICU's Katakana-Latin writes "~" for the small kana it does not join.
struct TKana {
    std::string_view Kana;
    std::string_view Hepburn;
};

// Expected values are lower case, as capitals are not this step's work. A written "ウ" keeps its
// vowel ("ryuu"), while "ー" adds nothing ("senjo"). "ッ" doubles the consonant after it ("bikkya")
// and disappears when nothing follows.
constexpr std::array<TKana, 30> KanaCases{{
    {"キャ", "kya"},        {"リュウ", "ryuu"},      {"ジョ", "jo"},  {"シャ", "sha"},  {"チュ", "chu"},
    {"ニョ", "nyo"},        {"ウィ", "wi"},          {"ウェ", "we"},  {"ウォ", "wo"},   {"ジェ", "je"},
    {"シェ", "she"},        {"チェ", "che"},         {"トゥ", "tu"},  {"ドゥ", "du"},   {"ファ", "fa"},
    {"ヴァ", "va"},         {"ヴィ", "vi"},          {"ツァ", "tsa"}, {"ティ", "ti"},   {"デュ", "dyu"},
    {"クァ", "kwa"},        {"イェ", "ye"},          {"キェ", "kye"}, {"ッ", ""},       {"カッパ", "kappa"},
    {"ビッキャ", "bikkya"}, {"センジョー", "senjo"}, {"ヲ", "o"},     {"ヂヅ", "jizu"}, {"きゃっと", "kyatto"},
}};

// Tests the kana step by itself, without MeCab or its dictionary.
TEST(Hepburn, JoinsEverySmallKanaAndLeavesNoTilde) {
    const TIcuTransforms transforms;
    for (const TKana& kana : KanaCases) {
        const icu::UnicodeString text =
            icu::UnicodeString::fromUTF8(icu::StringPiece(kana.Kana.data(), static_cast<int32_t>(kana.Kana.size())));
        EXPECT_EQ(HepburnOf(text, transforms), kana.Hepburn) << kana.Kana;
    }
}

TEST(JapaneseSong, IsOneWhoseTitleArtistOrAlbumHoldsKana) {
    // Serves as the contrast to the song below, where the same artist becomes "Sakamoto Ryuichi".
    const TTransliteration& transliteration = ProgramTransliteration();
    // The artist alone has no kana: read by itself, its Han is Mandarin.
    EXPECT_EQ(transliteration.LibraryText("坂本龍一", false), "Banben Long Yi");
    const TLibraryTexts song = transliteration.LibraryTexts(
        {.Title = "戦場のメリークリスマス", .Artist = "坂本龍一", .Album = "", .Genre = "映画音楽"});
    EXPECT_EQ(song.Title, "Senjo no Merikurisumasu");
    EXPECT_EQ(song.Artist, "Sakamoto Ryuichi");
    // The genre has no kana either; it gets its Japanese reading from the kana in the title, so
    // the decision is made once for the song and applied to all its texts.
    EXPECT_EQ(song.Genre, "Eiga Ongaku");
    // Kana in the album are enough, even with the title and artist empty.
    EXPECT_TRUE(IsJapaneseSong({.Title = "", .Artist = "", .Album = "ひばり", .Genre = ""}));

    // Kana in the genre alone do not make a Chinese song Japanese.
    const TLibraryTexts chinese =
        transliteration.LibraryTexts({.Title = "稻香", .Artist = "周杰倫", .Album = "魔杰座", .Genre = "ポップ"});
    EXPECT_EQ(chinese.Title, "Daoxiang");
    EXPECT_EQ(chinese.Artist, "Zhou Jie Lun");
    // Kana are still written by their sound in a song that is not Japanese; the decision affects
    // how Han is read.
    EXPECT_EQ(chinese.Genre, "Poppu");
}

TEST(JapaneseSong, WithoutTheDictionaryIsWrittenAsAnyLatinWritesIt) {
    const TTransliteration without({.JapaneseDictionary = "/nonexistent/ipadic"});
    // A dictionary that cannot be opened must not make construction fail; the object works on and
    // reports the lack here.
    EXPECT_FALSE(without.ReadsJapanese());
    // Han by its Mandarin reading, kana by themselves; still no "~".
    EXPECT_EQ(without.LibraryText("宇多田ヒカル - 花束を君に", true), "Yuduotian Hikaru - Huashu O Jun Ni");
    // "ッ" before "チ" gives "tch" and not "cch", and the apostrophe keeps the "n" apart from the
    // vowel after it.
    EXPECT_EQ(without.LibraryText("キャッチ ティーンエイジャー", true), "Kyatchi Tin'eija");
}

TEST(HoldsKana, FindsHiraganaAndKatakanaOnly) {
    EXPECT_TRUE(HoldsKana("ヒカル"));
    EXPECT_TRUE(HoldsKana("abc ひらがな"));
    // Half-width katakana count, though they share a Unicode block with the full-width Latin
    // letters rejected below, so testing for the block alone would not do.
    EXPECT_TRUE(HoldsKana("ｶﾀｶﾅ"));
    EXPECT_FALSE(HoldsKana("漢字"));
    // The prolonged sound mark alone is no evidence of Japanese, although it is written among
    // katakana.
    EXPECT_FALSE(HoldsKana("ー"));
    EXPECT_FALSE(HoldsKana("한국어"));
    EXPECT_FALSE(HoldsKana("Ｆｕｌｌ"));
    EXPECT_FALSE(HoldsKana("plain"));
}

}  // namespace
}  // namespace orvanta
