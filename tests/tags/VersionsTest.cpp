// Tags of major versions 2 and 3 in their own layouts, version-4 tags with
// plain sizes, extended headers of other writers, and unsynchronisation.

#include <gtest/gtest.h>

#include "support/Id3Fixtures.h"
#include "tags/TagFiles.h"

namespace orvanta {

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
    const std::string tag = Id3v2Tag(2,
                                     {
                                         TextFrame(2, "TT2", "Title"),
                                         Frame(2, "PIC", std::string(400, '\x11')),
                                         TextFrame(2, "TP1", "Artist"),
                                         TextFrame(2, "TAL", "Album"),
                                         TextFrame(2, "TCO", "(4)(17)"),
                                         TextFrame(2, "TRK", "9"),
                                         TextFrame(2, "TYE", "1987"),
                                         Frame(2, "COM", Latin1Payload(std::string("eng") + '\0' + "Nice")),
                                     },
                                     20);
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

namespace {

TEST(Versions, Version4PlainSizeIsTakenOnlyWhenItAloneEndsOnAFrame) {
    // 200 data bytes: written plain (00 00 00 C8) the sync-safe reading would
    // be 72 and end inside the data.
    const std::string data = Latin1Payload(std::string(199, 'p'));
    std::string plain_frame = std::string("TXXX") + std::string("\0\0\0\xC8\0\0", 6) + data;
    const std::string tag = Id3v2Tag(4, {TextFrame(4, "TIT2", "T"), plain_frame, TextFrame(4, "TPE1", "Artist")}, 30);
    TagFile file(tag + Audio);
    TID3Engine& engine = file.Open();
    ASSERT_EQ(engine.Frames().Count(), 3);
    EXPECT_EQ(engine.Frames().Items(1).DataSize(), 200);
    EXPECT_EQ(engine.Artist(), "Artist");
    EXPECT_EQ(engine.Padding(), 30);

    // A zero byte where the sync-safe reading ends is no padding when frames
    // follow: in a big-endian UTF-16 text of 201 bytes (00 00 00 C9 read as
    // 73) it is the high byte of a character.
    const std::string wide = Utf16Payload(std::string(99, 'W'), true, true);
    ASSERT_EQ(wide.size(), 0xC9u);
    std::string wide_frame = std::string("TIT2") + std::string("\0\0\0\xC9\0\0", 6) + wide;
    TagFile wide_file(Id3v2Tag(4, {wide_frame, TextFrame(4, "TPE1", "Artist")}, 30) + Audio);
    TID3Engine& third = wide_file.Open();
    ASSERT_EQ(third.Frames().Count(), 2);
    EXPECT_EQ(third.Title(), std::string(99, 'W'));
    EXPECT_EQ(third.Artist(), "Artist");
    EXPECT_EQ(third.Padding(), 30);

    // A proper sync-safe size stays sync-safe even where the plain one would
    // also land on an identifier-like byte.
    const std::string ok = Frame(4, "TXXX", Latin1Payload(std::string(299, 'A')));
    TagFile proper(Id3v2Tag(4, {ok, TextFrame(4, "TPE1", "Artist")}) + Audio);
    TID3Engine& second = proper.Open();
    ASSERT_EQ(second.Frames().Count(), 2);
    EXPECT_EQ(second.Frames().Items(0).DataSize(), 300);
}

TEST(Versions, Version4SizeCountingTheAdditionalBytesIsTakenWhenOnlyItEndsOnAFrame) {
    // Other taggers count the group byte and the data length indicator in the
    // frame size, as the published layout does; the engine's own layout counts
    // the data alone. Both must read, with the frames after them.
    const std::string title = Latin1Payload("Published");
    const std::string indicator = std::string("\0\0\0", 3) + static_cast<char>(title.size());
    std::string published = Frame(4, "TIT2", title, 0, 0x41, "\x07" + indicator);
    published[7] = static_cast<char>(title.size() + 5);  // the size counts the five additional bytes
    const std::string own = Frame(4, "TALB", Latin1Payload("Own"), 0, 0x01, indicator);
    for (const std::uint32_t padding : {0u, 16u}) {
        TagFile file(Id3v2Tag(4, {published, own, TextFrame(4, "TPE1", "Artist")}, padding) + Audio);
        TID3Engine& engine = file.Open();
        ASSERT_EQ(engine.Frames().Count(), 3) << padding;
        EXPECT_EQ(engine.Title(), "Published");
        EXPECT_EQ(engine.Frames().Items(0).GroupID(), 7);
        EXPECT_EQ(engine.Album(), "Own");
        EXPECT_EQ(engine.Artist(), "Artist");
        EXPECT_EQ(engine.Padding(), static_cast<int>(padding));
    }
    // As the last frame of the tag, too. Before padding both readings end on
    // a boundary and the engine's own wins: the data then carries zeros of the
    // padding, which the text ends before.
    TagFile last(Id3v2Tag(4, {TextFrame(4, "TPE1", "Artist"), published}) + Audio);
    EXPECT_EQ(last.Open().Title(), "Published");
    EXPECT_EQ(last.Engine().Frames().Items(1).DataSize(), static_cast<int>(title.size()));
    TagFile padded(Id3v2Tag(4, {TextFrame(4, "TPE1", "Artist"), published}, 16) + Audio);
    EXPECT_EQ(padded.Open().Title(), "Published");
}

TEST(Versions, FramesAfterOtherWritersExtendedHeadersAreFound) {
    const std::string v3_extended = std::string("\0\0\0\x06\0\0\0\0\0\0", 10);
    TagFile v3(Id3v2Tag(3, {TextFrame(3, "TIT2", "Three")}, 5, 0x40, v3_extended) + Audio);
    EXPECT_EQ(v3.Open().Title(), "Three");
    EXPECT_EQ(v3.Engine().Padding(), 5);

    const std::string v4_extended = std::string("\0\0\0\x08\x01\x10\x01\x1B", 8);
    TagFile v4(Id3v2Tag(4, {TextFrame(4, "TIT2", "Four")}, 5, 0x40, v4_extended) + Audio);
    EXPECT_EQ(v4.Open().Title(), "Four");
    EXPECT_EQ(v4.Engine().Header().ExtendedHeader().TagRestrictions().ToByte(), 0x1B);
    EXPECT_EQ(v4.Engine().Padding(), 5);
}

TEST(Versions, UnsynchronisedTagsAreResynchronised) {
    // A UTF-16 title: its byte-order mark FF FE is stored as FF 00 FE.
    const std::string title = Utf16Payload("Sync", false, true);
    const std::string frames = Frame(3, "TIT2", title) + TextFrame(3, "TPE1", "After");
    std::string stored;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        stored += frames[i];
        if (static_cast<unsigned char>(frames[i]) == 0xFF) stored += '\0';
    }
    // The frame size counts the bytes before unsynchronisation.
    const std::string tag = Id3v2Tag(3, {stored}, 8, 0x80);
    TagFile v3(tag + Audio);
    TID3Engine& engine = v3.Open();
    EXPECT_EQ(engine.Title(), "Sync");
    EXPECT_EQ(engine.Artist(), "After");
    EXPECT_TRUE(engine.Header().Unsynchronisation());
    EXPECT_EQ(engine.Padding(), 8);
    EXPECT_EQ(engine.TagLength(), static_cast<std::int64_t>(tag.size()));

    // Version 4: the frame's own flag; its size counts the stored bytes.
    std::string stored_title;
    for (char c : title) {
        stored_title += c;
        if (static_cast<unsigned char>(c) == 0xFF) stored_title += '\0';
    }
    TagFile v4(Id3v2Tag(4, {Frame(4, "TIT2", stored_title, 0, 0x02), TextFrame(4, "TPE1", "After")}) + Audio);
    TID3Engine& four = v4.Open();
    EXPECT_EQ(four.Title(), "Sync");
    EXPECT_TRUE(four.Frames().Items(0).UnSynchronisation());
    EXPECT_EQ(four.Frames().Items(0).DataSize(), static_cast<int>(title.size()));
    EXPECT_EQ(four.Artist(), "After");
}

TEST(Versions, Version2TagWithoutKnownFramesFallsBackToNothing) {
    // Version 2 tags are read as ID3v2.2 and never as the ID3v1 record.
    TagFile file(Id3v2Tag(2, {Frame(2, "PIC", "xx"), Frame(2, "CRM", "yy")}, 4) + Audio + Id3v1Record({.Title = "V1"}));
    TID3Engine& engine = file.Open();
    EXPECT_EQ(engine.Frames().Count(), 0);
    EXPECT_EQ(engine.Title(), "");
    EXPECT_EQ(engine.Header().VersionNumber(), 2);
}

}  // namespace

namespace {

// Tags laid out as common taggers write them: a picture of several kilobytes
// first, texts in every encoding with their terminators, user texts and
// comments with descriptions, an extended header and padding.
std::string Picture(const std::string& Mime, std::size_t Size) {
    return std::string("\0", 1) + Mime + std::string("\0\x03\0", 3) + AudioBytes(Size, 5) + std::string(40, '\0');
}

TEST(Versions, Version3TagAsTaggersWriteIt) {
    auto wide = [](const std::string& text) { return Utf16Payload(text, false, true, true); };
    const std::string tag =
        Id3v2Tag(3,
                 {Frame(3, "APIC", Picture("image/jpeg", 6000)),
                  Frame(3, "TXXX",
                        std::string("\x01\xFF\xFE"
                                    "d\0\0\0\xFF\xFEv\0\0\0",
                                    14)),
                  Frame(3, "TIT2", wide("Title")), Frame(3, "TPE1", wide("Artist")), Frame(3, "TALB", wide("Album")),
                  Frame(3, "TCON", wide("(17)Rock")), Frame(3, "TRCK", Latin1Payload(std::string("3/12\0", 5))),
                  Frame(3, "COMM",
                        std::string("\x01"
                                    "eng\xFF\xFE\0\0\xFF\xFEh\0i\0\0\0",
                                    16)),
                  Frame(3, "TYER", Latin1Payload("2001")), Frame(3, "TENC", wide("Enc")),
                  Frame(3, "TIT3", Utf16Payload("Sub", true, true, true))},
                 2048, 0x40, std::string("\0\0\0\x0A\x80\0\0\0\x08\0\x12\x34\x56\x78", 14));
    TagFile file(tag + Audio);
    TID3Engine& engine = file.Open();
    EXPECT_EQ(engine.Frames().Count(), 11);
    EXPECT_EQ(engine.Title(), "Title");
    EXPECT_EQ(engine.Artist(), "Artist");
    EXPECT_EQ(engine.Album(), "Album");
    EXPECT_EQ(engine.Genre(), "Rock");
    EXPECT_EQ(engine.Track(), "3/12");
    EXPECT_EQ(engine.Year(), "2001");
    EXPECT_EQ(engine.EncodedBy(), "Enc");
    EXPECT_EQ(engine.SubTitle(), "Sub");
    EXPECT_EQ(engine.Comment(), "hi");
    EXPECT_EQ(engine.Padding(), 2048);
    EXPECT_EQ(engine.TagLength(), static_cast<std::int64_t>(tag.size()));
}

TEST(Versions, Version4TagAsTaggersWriteIt) {
    const std::string tag =
        Id3v2Tag(4,
                 {Frame(4, "APIC", Picture("image/png", 9000)), Frame(4, "TXXX", Utf8Payload(std::string("d\0v\0", 4))),
                  Frame(4, "TIT2", Utf8Payload(std::string("Caf\xC3\xA9\0", 6))),
                  // Several values, separated by zero bytes: the first counts.
                  Frame(4, "TPE1", Utf8Payload(std::string("One\0Two\0", 8))),
                  Frame(4, "TCON", Utf16Payload(std::string("(17)\0Pop", 8), true, false, true)),
                  Frame(4, "TALB", Utf16Payload("Album", true, false, true)), Frame(4, "TRCK", Utf8Payload("3/12")),
                  Frame(4, "COMM",
                        std::string("\x03"
                                    "eng"
                                    "desc\0"
                                    "hi",
                                    11)),
                  Frame(4, "TDRC", Utf8Payload("2001")), Frame(4, "TENC", Utf16Payload("Enc", false, true, true)),
                  Frame(4, "TIT3", Utf16Payload("Sub", true, true))},
                 1024, 0x40, std::string("\0\0\0\x06\x01\x00", 6));
    TagFile file(tag + Audio);
    TID3Engine& engine = file.Open();
    EXPECT_EQ(engine.Frames().Count(), 11);
    EXPECT_EQ(engine.Title(), "Caf\xE9");
    EXPECT_EQ(engine.Artist(), "One");
    EXPECT_EQ(engine.Album(), "Album");
    EXPECT_EQ(engine.Genre(), "Rock");
    EXPECT_EQ(engine.Track(), "3/12");
    EXPECT_EQ(engine.EncodedBy(), "Enc");
    EXPECT_EQ(engine.SubTitle(), "Sub");
    EXPECT_EQ(engine.Comment(), "hi");
    EXPECT_EQ(engine.Padding(), 1024);
    EXPECT_EQ(engine.TagLength(), static_cast<std::int64_t>(tag.size()));
}

}  // namespace

}  // namespace orvanta
