// Tags of major versions 2 and 3 in their own layouts, version-4 tags with
// plain sizes, extended headers of other writers, and unsynchronisation.

#include <gtest/gtest.h>

#include "support/Id3Fixtures.h"
#include "tags/TagFiles.h"

namespace {

const std::string Audio = AudioBytes(2000, 7);

TEST(Versions, Version3FramesOf128BytesAndMoreUsePlainSizes) {
    const std::string lyrics = Latin1Payload(std::string("eng") + '\0' + std::string(300, 'x'));
    const std::string picture(5000, '\x7F');
    const std::string tag = Id3v2Tag(3,
                                     {TextFrame(3, "TIT2", "Title"), Frame(3, "USLT", lyrics),
                                      Frame(3, "APIC", picture), TextFrame(3, "TPE1", "Artist")},
                                     64);
    TagFile file(tag + Audio);
    TID3Engine& engine = file.Open();
    ASSERT_EQ(engine.Frames().Count(), 4);
    EXPECT_EQ(engine.Frames().Items(1).DataSize(), static_cast<int>(lyrics.size()));
    EXPECT_EQ(engine.Frames().Items(2).DataSize(), 5000);
    EXPECT_EQ(engine.Title(), "Title");
    EXPECT_EQ(engine.Artist(), "Artist");
    EXPECT_EQ(engine.Padding(), 64);
    EXPECT_EQ(engine.TagLength(), static_cast<std::int64_t>(tag.size()));
}

TEST(Versions, Version3FlagsMapOntoItemAndAdditionalBytesAreSkipped) {
    const std::string text = Latin1Payload("Packed title");
    const std::string packed = ZlibCompress(text);
    const std::string size4 = std::string("\0\0\0", 3) + static_cast<char>(text.size());
    const std::string tag = Id3v2Tag(3, {
        // Compressed and grouped: decompressed size, then the group byte.
        Frame(3, "TIT2", packed, 0xE0, 0xA0, size4 + "\x05"),
        // Encrypted: one method byte; the data stays as stored.
        Frame(3, "TALB", "\x01secret", 0, 0x40, "\x81"),
        TextFrame(3, "TPE1", "Artist"),
    });
    TagFile file(tag + Audio);
    TID3Engine& engine = file.Open();
    ASSERT_EQ(engine.Frames().Count(), 3);
    const TID3Frames_Item& title = engine.Frames().Items(0);
    EXPECT_TRUE(title.TagAlterDiscardable());
    EXPECT_TRUE(title.FileAlterDiscardable());
    EXPECT_TRUE(title.ReadOnly());
    EXPECT_TRUE(title.Compress());
    EXPECT_TRUE(title.DataLengthIndicator());
    EXPECT_TRUE(title.Grouping());
    EXPECT_EQ(title.GroupID(), 5);
    EXPECT_FALSE(title.Encrypted());
    EXPECT_EQ(engine.Title(), "Packed title");
    const TID3Frames_Item& album = engine.Frames().Items(1);
    EXPECT_TRUE(album.Encrypted());
    EXPECT_EQ(album.EncryptionID(), 0x81);
    EXPECT_FALSE(album.Grouping());
    EXPECT_EQ(album.DataSize(), 7);
    EXPECT_EQ(engine.Artist(), "Artist");
}

TEST(Versions, Version2FramesTakeTheirCounterpartsAndOthersAreSkipped) {
    const std::string tag = Id3v2Tag(2, {
        TextFrame(2, "TT2", "Title"), Frame(2, "PIC", std::string(400, '\x11')), TextFrame(2, "TP1", "Artist"),
        TextFrame(2, "TAL", "Album"), TextFrame(2, "TCO", "(4)(17)"), TextFrame(2, "TRK", "9"),
        TextFrame(2, "TYE", "1987"), Frame(2, "COM", Latin1Payload(std::string("eng") + '\0' + "Nice")),
    }, 20);
    TagFile file(tag + Audio + Id3v1Record({.Title = "V1 title"}));
    TID3Engine& engine = file.Open();
    std::vector<std::string> names;
    for (int i = 0; i < engine.Frames().Count(); ++i) names.push_back(engine.Frames().Items(i).Name());
    EXPECT_EQ(names, (std::vector<std::string>{"TIT2", "TPE1", "TALB", "TCON", "TRCK", "TYER", "COMM"}));
    EXPECT_EQ(engine.Title(), "Title");
    EXPECT_EQ(engine.Artist(), "Artist");
    EXPECT_EQ(engine.Album(), "Album");
    EXPECT_EQ(engine.Genre(), "Disco");
    EXPECT_EQ(engine.Track(), "9");
    EXPECT_EQ(engine.Year(), "1987");
    EXPECT_EQ(engine.Comment(), "Nice");
    EXPECT_EQ(engine.Padding(), 20);
}

}  // namespace
