// The five texts a song gives the library: its ID3v2 tag first, then for a
// text it lacks the file's ID3v1 record, then an APEv2 tag at its end.

#include <gtest/gtest.h>

#include <ostream>

#include "import/ImportFixture.h"
#include "support/ApeFixtures.h"
#include "support/Id3Fixtures.h"

namespace orvanta {

namespace {

struct TextsCase {
    const char* Name;
    std::string Before;  // in front of the audio
    std::string After;   // behind it
    TSongTags Expected;  // title, artist, album, genre, track
};

void PrintTo(const TextsCase& c, std::ostream* out) { *out << c.Name; }

class SongTexts : public ImportTest, public testing::WithParamInterface<TextsCase> {};

TEST_P(SongTexts, ComeFromId3FirstThenFromTheApeTag) {
    Mp3Recipe recipe = Frames48k(20);
    recipe.Before = GetParam().Before;
    recipe.After = GetParam().After;
    WriteMp3(FMusic / "song.mp3", recipe);
    EXPECT_EQ(ReadSongTags(FEngine, FMusic.Folder() + "song.mp3"), GetParam().Expected);
}

const std::string FiveApeTexts =
    ApeTag({{"Title", "Ape title"}, {"Artist", "Ape band"}, {"Album", "Ape album"}, {"Genre", "Jazz"}, {"Track", "4"}});

std::string Id3v2(const std::vector<std::pair<const char*, const char*>>& Texts) {
    std::vector<std::string> frames;
    for (const auto& [id, text] : Texts) frames.push_back(TextFrame(3, id, text));
    return Id3v2Tag(3, frames, 32);
}

const TextsCase TextsCases[] = {
    {"ApeTagOnly", "", FiveApeTexts, {"Ape title", "Ape band", "Ape album", "Jazz", "4"}},
    {"ApeTagBeforeAnId3v1Record",
     "",
     FiveApeTexts + Id3v1Record({.Title = "V1 title"}),
     {"V1 title", "Ape band", "Ape album", "Jazz", "4"}},
    {"Id3v2WhereItHasTheValue",
     Id3v2({{"TIT2", "T"}, {"TPE1", "A"}, {"TALB", "L"}, {"TCON", "(17)"}, {"TRCK", "2"}}),
     FiveApeTexts,
     {"T", "A", "L", "Rock", "2"}},
    {"ApeTagFillsWhatTheId3v2TagLacks",
     Id3v2({{"TIT2", "T"}, {"TCON", "13"}}),
     FiveApeTexts,
     {"T", "Ape band", "Ape album", "Pop", "4"}},
    // The record's texts come before the APE tag's; its genre byte does not
    // count, since it cannot say "none".
    {"Id3v1RecordBeforeTheApeTag",
     Id3v2({{"TIT2", "T"}}),
     FiveApeTexts + Id3v1Record({.Artist = "V1 band", .Track = 9, .Genre = 0}),
     {"T", "V1 band", "Ape album", "Jazz", "9"}},
    {"Id3v1RecordBesideTheId3v2Tag",
     Id3v2({{"TIT2", "T"}}),
     Id3v1Record({.Title = "Old", .Artist = "V1 band", .Album = "V1 album", .Genre = 17}),
     {"T", "V1 band", "V1 album", "", ""}},
    // A record without a track gives "0", which the APE tag's track replaces.
    {"Id3v1RecordWithoutTrack", "", ApeTag({{"Track", "5"}}) + Id3v1Record({.Title = "V1"}), {"V1", "", "", "", "5"}},
    {"Id3v1RecordAlone", "", Id3v1Record({.Title = "V1"}), {"V1", "", "", "", "0"}},
    // A frame that cannot be unpacked is no value.
    {"UnreadableTitleFrame",
     Id3v2Tag(3, {Frame(3, "TIT2", "broken", 0, 0x80, std::string(4, '\0'))}),
     ApeTag({{"Title", "Ape title"}}),
     {"Ape title", "", "", "", ""}},
};

INSTANTIATE_TEST_SUITE_P(TagReading, SongTexts, testing::ValuesIn(TextsCases),
                         [](const auto& case_info) { return std::string(case_info.param.Name); });

TEST_F(ImportTest, TheEndOfTheFileIsReadOnlyForAMissingText) {
    const auto bytes_read_for_texts = [&](const SongTags& Tags) {
        Mp3Recipe recipe = Frames48k(20);
        recipe.After = FiveApeTexts;
        WriteSong(FMusic / "song.mp3", Tags, recipe);
        FEngine.SetFileName(FMusic.Folder() + "song.mp3");
        FEngine.SetActive(true);
        const long long before = BytesRead();
        const TSongTags texts = SongTagsOf(FEngine);
        const long long read = BytesRead() - before;
        EXPECT_EQ(texts.Title, "T");
        FEngine.SetActive(false);
        return read;
    };
    // Reading the counter reads a few bytes itself.
    const long long first = BytesRead();
    const long long counter = BytesRead() - first;
    const long long common = bytes_read_for_texts({"L", "A", "Rock", "1", "T"});
    const long long without_track = bytes_read_for_texts({"L", "A", "Rock", "", "T"});
    EXPECT_LE(common, counter + 8);
    // The ID3v1 record's place and the APE footer at least.
    EXPECT_GE(without_track - common, 128 + 32);
}

}  // namespace

}  // namespace orvanta
