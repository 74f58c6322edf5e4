// The tags after the audio: an APEv2 tag at the end of the file or before
// its ID3v1 record, read through the file the engine holds open.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>

#include "common/Bytes.h"
#include "support/ApeFixtures.h"
#include "support/Id3Fixtures.h"
#include "tags/TagFiles.h"
#include "tags/TrailingTags.h"

namespace orvanta {

namespace {

const std::string Audio = AudioBytes(3000, 5);

const std::vector<ApeItem> FiveTexts = {
    {"Title", "Song"}, {"Artist", "Band"}, {"Album", "Disc"}, {"Genre", "Jazz"}, {"Track", "3/12"}};

// The tag with the bytes at Offset (from the tag's start) replaced.
std::string Patched(std::string Tag, std::size_t Offset, std::uint32_t Value) {
    bytes::Buffer field;
    bytes::PutU32LE(field, Value);
    Tag.replace(Offset, 4, std::string(field.begin(), field.end()));
    return Tag;
}

struct ApeCase {
    const char* Name;
    std::string Tail;  // after the audio
    std::optional<TApeTag> Expected;
};

void PrintTo(const ApeCase& c, std::ostream* out) { *out << c.Name; }

class ApeTags : public testing::TestWithParam<ApeCase> {};

TEST_P(ApeTags, ReadAtTheEndOfTheFile) {
    TagFile file(Id3v2Tag(4, {TextFrame(4, "TIT2", "Id3 title")}) + Audio + GetParam().Tail);
    const TTrailingTags tags = file.Open().ReadTrailingTags();
    ASSERT_EQ(tags.Ape.has_value(), GetParam().Expected.has_value());
    if (!tags.Ape) return;
    const TApeTag& expected = *GetParam().Expected;
    EXPECT_EQ(tags.Ape->Title, expected.Title);
    EXPECT_EQ(tags.Ape->Artist, expected.Artist);
    EXPECT_EQ(tags.Ape->Album, expected.Album);
    EXPECT_EQ(tags.Ape->Genre, expected.Genre);
    EXPECT_EQ(tags.Ape->Track, expected.Track);
}

const std::string PlainTag = ApeTag({{"Title", "T"}, {"Artist", "A"}});
// Header 32 bytes, then the first item: 8 bytes, "Title", a zero byte, "T".
constexpr std::size_t SecondItem = 32 + 8 + 6 + 1;

const ApeCase ApeCases[] = {
    {"AtTheEnd", ApeTag(FiveTexts), TApeTag{"Song", "Band", "Disc", "Jazz", "3/12"}},
    {"BeforeAnId3v1Record", ApeTag(FiveTexts) + Id3v1Record({.Title = "V1"}),
     TApeTag{"Song", "Band", "Disc", "Jazz", "3/12"}},
    {"WithoutHeader", ApeTag(FiveTexts, false), TApeTag{"Song", "Band", "Disc", "Jazz", "3/12"}},
    {"Version1", ApeTag({{"Title", "Old"}}, false, 1000), TApeTag{.Title = "Old"}},
    {"KeysInAnyCase", ApeTag({{"TITLE", "Up"}, {"artist", "low"}}), TApeTag{.Title = "Up", .Artist = "low"}},
    {"Utf8AsItIsTrimmed", ApeTag({{"Title", " Caf\xC3\xA9 \xE2\x82\xAC "}}),
     TApeTag{.Title = "Caf\xC3\xA9 \xE2\x82\xAC"}},
    {"InvalidUtf8AsQuestionMarks", ApeTag({{"Title", "A\xC0\x80"}}), TApeTag{.Title = "A??"}},
    {"FirstOfSeveralValues", ApeTag({{"Artist", std::string("One\0Two", 7)}}), TApeTag{.Artist = "One"}},
    {"FirstItemOfAKey", ApeTag({{"Title", "First"}, {"Title", "Second"}}), TApeTag{.Title = "First"}},
    // A picture is skipped, not read; a binary item is no text.
    {"BinaryItemsSkipped",
     ApeTag({{"Cover Art (Front)", std::string(300'000, '\xAA'), 2}, {"Title", "binary", 2}, {"Title", "Text"}}),
     TApeTag{.Title = "Text"}},
    {"OtherKeysIgnored", ApeTag({{"REPLAYGAIN_TRACK_GAIN", "-6.5 dB"}, {"Album", "Disc"}}), TApeTag{.Album = "Disc"}},
    // A damaged item ends the reading; what came before it counts.
    {"ItemSizePastTheTag", Patched(PlainTag, SecondItem, 0xFFFFFFF0), TApeTag{.Title = "T"}},
    {"KeyNotPrintable", Patched(PlainTag, SecondItem + 8, 0x7F7F7F7F), TApeTag{.Title = "T"}},
    {"MoreItemsCountedThanThere", Patched(PlainTag, PlainTag.size() - 16, 1000), TApeTag{"T", "A", "", "", ""}},
    // A footer that does not hold is no tag.
    {"SizePastTheStartOfTheFile", Patched(PlainTag, PlainTag.size() - 20, 0x7FFFFFFF), std::nullopt},
    {"SizeBelowTheFooter", Patched(PlainTag, PlainTag.size() - 20, 31), std::nullopt},
    {"UnknownVersion", Patched(PlainTag, PlainTag.size() - 24, 3000), std::nullopt},
    {"HeaderInPlaceOfTheFooter", PlainTag.substr(0, 32), std::nullopt},
    {"NotAtTheEnd", PlainTag + "x", std::nullopt},
    {"None", "", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(TrailingTags, ApeTags, testing::ValuesIn(ApeCases),
                         [](const auto& case_info) { return std::string(case_info.param.Name); });

TEST(TrailingTags, Id3v1RecordBesideTheId3v2Tag) {
    TagFile file(Id3v2Tag(4, {TextFrame(4, "TIT2", "New")}) + Audio +
                 Id3v1Record({.Title = "Old", .Artist = "Band", .Track = 4}));
    const TTrailingTags tags = file.Open().ReadTrailingTags();
    ASSERT_TRUE(tags.ID3V1);
    EXPECT_EQ(tags.ID3V1->Title, "Old");
    EXPECT_EQ(tags.ID3V1->Artist, "Band");
    EXPECT_EQ(tags.ID3V1->Track, 4);
    EXPECT_FALSE(tags.Ape);
}

TEST(TrailingTags, ReadThroughTheOpenFileAndNothingWhenInactive) {
    TagFile file(Audio + ApeTag(FiveTexts));
    TID3Engine& engine = file.Open();
    // Gone from its folder, the file is still the engine's: no second open.
    std::filesystem::remove(file.Path());
    const TTrailingTags tags = engine.ReadTrailingTags();
    ASSERT_TRUE(tags.Ape);
    EXPECT_EQ(tags.Ape->Title, "Song");
    engine.SetActive(false);
    EXPECT_FALSE(engine.ReadTrailingTags().Ape);
}

TEST(TrailingTags, NoneInsideTheId3v2Tag) {
    // A file that is all tag: the bytes before its end are the tag's, not a record's.
    const std::string inside = ApeTag({{"Title", "Inside"}}) + Id3v1Record({.Title = "Inside"});
    TagFile file(Id3v2Tag(4, {Frame(4, "PRIV", inside)}));
    const TTrailingTags tags = file.Open().ReadTrailingTags();
    EXPECT_FALSE(tags.ID3V1);
    EXPECT_FALSE(tags.Ape);
}

}  // namespace

}  // namespace orvanta
