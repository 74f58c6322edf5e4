// Activation and reading: where the tag is found, how its frames are read in
// each version's layout, the ID3v1 import and the limits of damaged files.

#include <gtest/gtest.h>

#include "support/Id3Fixtures.h"
#include "tags/TagFiles.h"

namespace {

const std::string Audio = AudioBytes(3000);

std::vector<std::string> FrameNames(const TID3Engine& Engine) {
    std::vector<std::string> names;
    for (int i = 0; i < Engine.Frames().Count(); ++i) names.push_back(Engine.Frames().Items(i).Name());
    return names;
}

TEST(Reading, FileWithoutAnyTagReadsEmpty) {
    TagFile file(Audio);
    TID3Engine& engine = file.Open();
    EXPECT_TRUE(engine.Active());
    EXPECT_EQ(engine.Album(), "");
    EXPECT_EQ(engine.Artist(), "");
    EXPECT_EQ(engine.Genre(), "");
    EXPECT_EQ(engine.Track(), "");
    EXPECT_EQ(engine.Title(), "");
    EXPECT_EQ(engine.Frames().Count(), 0);
    EXPECT_EQ(engine.Header().Size(), -1);
    EXPECT_EQ(engine.TagLength(), 0);
    EXPECT_EQ(engine.TagOffset(), 0);
}

TEST(Reading, Version4TagGivesTextsHeaderAndLength) {
    const std::string tag = Id3v2Tag(4,
                                     {TextFrame(4, "TALB", "Album"), TextFrame(4, "TPE1", "Artist"),
                                      TextFrame(4, "TCON", "(17)"), TextFrame(4, "TRCK", "3/12"),
                                      TextFrame(4, "TIT2", "  Title  "), TextFrame(4, "TYER", "1999"),
                                      TextFrame(4, "TENC", "Enc"), TextFrame(4, "TIT3", "Sub")},
                                     40);
    TagFile file(tag + Audio);
    TID3Engine& engine = file.Open();
    EXPECT_EQ(engine.Album(), "Album");
    EXPECT_EQ(engine.Artist(), "Artist");
    EXPECT_EQ(engine.Genre(), "Rock");
    EXPECT_EQ(engine.Track(), "3/12");
    EXPECT_EQ(engine.Title(), "Title");
    EXPECT_EQ(engine.Year(), "1999");
    EXPECT_EQ(engine.EncodedBy(), "Enc");
    EXPECT_EQ(engine.SubTitle(), "Sub");
    EXPECT_EQ(engine.Header().VersionNumber(), 4);
    EXPECT_EQ(engine.Header().Size(), static_cast<int>(tag.size()) - 10);
    EXPECT_EQ(engine.Padding(), 40);
    EXPECT_EQ(engine.TagLength(), static_cast<std::int64_t>(tag.size()));
}

TEST(Reading, DeactivationForgetsTagAndFileNameIsIgnoredWhileActive) {
    TagFile first(Id3v2Tag(4, {TextFrame(4, "TIT2", "First")}) + Audio);
    TagFile second(Id3v2Tag(4, {TextFrame(4, "TIT2", "Second")}) + Audio, "other.mp3");
    TID3Engine& engine = first.Open();
    engine.SetFileName(second.Path());
    EXPECT_EQ(engine.FileName(), first.Path());
    engine.SetActive(true);
    EXPECT_EQ(engine.Title(), "First");

    engine.SetActive(false);
    EXPECT_FALSE(engine.Active());
    EXPECT_EQ(engine.Title(), "");
    EXPECT_EQ(engine.Frames().Count(), 0);
    EXPECT_EQ(engine.Header().Size(), 0);
    engine.SetTitle("ignored");
    EXPECT_EQ(engine.AddComment("a", "b", "ENG"), -1);
    EXPECT_EQ(engine.Frames().Count(), 0);

    engine.SetFileName(second.Path());
    engine.SetActive(true);
    EXPECT_EQ(engine.Title(), "Second");
}

TEST(Reading, MissingFileLeavesEngineInactiveWithoutError) {
    TempDir dir;
    TID3Engine engine;
    int events = 0;
    engine.OnFileOpen = [&](TID3Engine&) { ++events; };
    engine.SetFileName((dir / "missing.mp3").string());
    EXPECT_NO_THROW(engine.SetActive(true));
    EXPECT_FALSE(engine.Active());
    EXPECT_EQ(events, 0);
}

TEST(Reading, EventsFireInOrder) {
    TagFile file(Id3v2Tag(4, {TextFrame(4, "TIT2", "T")}) + Audio);
    std::string order;
    TID3Engine& engine = file.Engine();
    engine.OnReadTag = [&](TID3Engine& sender) {
        EXPECT_EQ(&sender, &engine);
        order += "read,";
    };
    engine.OnFileOpen = [&](TID3Engine&) { order += "open,"; };
    engine.OnFileClose = [&](TID3Engine&) { order += "close,"; };
    file.Open();
    engine.ReadTag();
    engine.SetActive(false);
    engine.SetActive(false);
    EXPECT_EQ(order, "read,open,read,close,");
}

TEST(Reading, Id3v1RecordBecomesFramesWithPadding250) {
    Id3v1Fields fields{.Title = " Title ", .Artist = "Artist", .Album = "Album", .Year = "2001",
                       .Comment = "Note", .Track = 7, .Genre = 17};
    TagFile file(Audio + Id3v1Record(fields));
    TID3Engine& engine = file.Open();
    EXPECT_EQ(engine.Title(), "Title");
    EXPECT_EQ(engine.Artist(), "Artist");
    EXPECT_EQ(engine.Album(), "Album");
    EXPECT_EQ(engine.Year(), "2001");
    EXPECT_EQ(engine.Track(), "7");
    EXPECT_EQ(engine.Comment(), "Note");
    // The genre byte names a table entry: a "TCON" frame follows "TRCK".
    EXPECT_EQ(engine.Genre(), "Rock");
    EXPECT_EQ(FrameNames(engine), (std::vector<std::string>{"TALB", "TPE1", "TIT2", "TYER", "COMM", "TRCK", "TCON"}));
    EXPECT_EQ(engine.Padding(), 250);
    EXPECT_EQ(engine.TagLength(), 0);
    EXPECT_EQ(engine.Header().Size(), -1);
    EXPECT_TRUE(engine.Header().ExtendedHeaderPresent());
    EXPECT_TRUE(engine.Header().ExtendedHeader().TagIsAnUpdate());
}

TEST(Reading, Id3v1GenreOutsideTableAddsNoFrameAndTrackZeroIsDigit) {
    for (int genre : {126, 200, 255}) {
        TagFile file(Audio + Id3v1Record({.Title = "T", .Genre = genre}));
        TID3Engine& engine = file.Open();
        EXPECT_EQ(FrameNames(engine), (std::vector<std::string>{"TALB", "TPE1", "TIT2", "TYER", "COMM", "TRCK"}));
        EXPECT_EQ(engine.Genre(), "");
        EXPECT_EQ(engine.Track(), "0");
    }
}

}  // namespace
