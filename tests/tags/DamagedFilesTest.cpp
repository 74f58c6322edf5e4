// Files that end early, claim more than they hold or carry bytes that are not
// frames: reading stops where it must and keeps what it read.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

#include "common/Bytes.h"
#include "support/Id3Fixtures.h"
#include "support/TagSnapshot.h"
#include "tags/FrameCompression.h"
#include "tags/TagFiles.h"

namespace orvanta {

namespace {

const std::string Audio = AudioBytes(4000, 9);

TEST(Damaged, EmptyFrameIsKeptAndFollowingFramesRead) {
    TagFile file(Id3v2Tag(4, {Frame(4, "TIT2", ""), TextFrame(4, "TPE1", "Artist")}, 10) + Audio);
    TID3Engine& engine = file.Open();
    ASSERT_EQ(engine.Frames().Count(), 2);
    EXPECT_EQ(engine.Frames().Items(0).DataSize(), 0);
    EXPECT_EQ(engine.Title(), "");
    EXPECT_EQ(engine.Artist(), "Artist");
}

TEST(Damaged, NonFrameBytesEndTheFramesAndCountAsPadding) {
    const std::string tag = Id3v2Tag(4, {TextFrame(4, "TIT2", "T")}, 0, 0, {}, 12 + 30);
    TagFile file(tag + std::string("junk") + std::string(26, 'z') + Audio);
    TID3Engine& engine = file.Open();
    EXPECT_EQ(engine.Frames().Count(), 1);
    EXPECT_EQ(engine.Padding(), 30);
    EXPECT_EQ(engine.TagLength(), 10 + 12 + 30);
}

TEST(Damaged, TagSizePastTheEndOfTheFileReadsWhatIsThere) {
    // A tag that claims 200 MB in a file of a few kilobytes.
    const std::string frames = TextFrame(4, "TIT2", "Title") + TextFrame(4, "TPE1", "Artist");
    TagFile file(Id3v2Header(4, 0, 200'000'000) + frames);
    TID3Engine& engine = file.Open();
    EXPECT_EQ(engine.Title(), "Title");
    EXPECT_EQ(engine.Artist(), "Artist");
    EXPECT_EQ(engine.Header().Size(), 200'000'000);
}

TEST(Damaged, FrameSizePastTheEndOfTheFileGetsTheRest) {
    // The frame claims nearly all of the tag's 256 MB, which the file does not hold.
    const std::string huge = std::string("TIT2") + std::string("\x7F\x7F\x7F\x60\0\0", 6) + std::string("\0Short", 6);
    TagFile file(Id3v2Tag(4, {TextFrame(4, "TPE1", "A")}, 0, 0, {}, 0x0FFFFFFF) + huge);
    TID3Engine& engine = file.Open();
    ASSERT_EQ(engine.Frames().Count(), 2);
    EXPECT_EQ(engine.Title(), "Short");
    EXPECT_EQ(engine.Frames().Items(1).DataSize(), 6);
}

// A frame whose size runs past the tag's own end is not read: frame reading
// ends there, and the rest of the tag counts as padding.
struct PastTheTagCase {
    const char* Name;
    std::string Tag;  // in front of the audio
    int Frames;       // frames read, all before the one that runs past
    int Padding;
};

void PrintTo(const PastTheTagCase& c, std::ostream* out) { *out << c.Name; }

class FramePastTheTag : public testing::TestWithParam<PastTheTagCase> {};

TEST_P(FramePastTheTag, EndsFrameReadingAndWritingKeepsTheAudio) {
    const PastTheTagCase& c = GetParam();
    TagFile file(c.Tag + Audio);
    TID3Engine& engine = file.Open();
    EXPECT_EQ(engine.Frames().Count(), c.Frames);
    EXPECT_EQ(engine.Title(), c.Frames > 0 ? "T" : "");
    EXPECT_EQ(engine.Artist(), "");
    EXPECT_EQ(engine.Padding(), c.Padding);
    EXPECT_EQ(engine.TagLength(), 10 + engine.Header().Size());
    // The tag's bytes in the file end where frame reading stopped: writing
    // keeps the frame that ran past, and the audio after it.
    const std::int64_t stop = 10 + engine.Header().Size() - c.Padding;
    EXPECT_EQ(engine.TagEnd(), stop);
    engine.SetTitle("New");
    engine.WriteTag();
    EXPECT_EQ(file.Bytes().substr(static_cast<std::size_t>(engine.TagLength())),
              (c.Tag + Audio).substr(static_cast<std::size_t>(stop)));
}

const PastTheTagCase PastTheTagCases[] = {
    // The size field of the tag ends inside the second frame's data.
    {"V4FrameDataPastTheTag",
     Id3v2Tag(4, {TextFrame(4, "TIT2", "T") + TextFrame(4, "TPE1", "Whole artist")}, 0, 0, {}, 12 + 13), 1, 13},
    // A tag of 12 bytes: one frame header that claims 4 GB, and two bytes.
    {"V3FrameClaimingFourGigabytes", Id3v2Header(3, 0, 12) + "TPE1" + std::string("\xFF\xFF\xFF\xF0\0\0", 6) + "ab", 0,
     12},
    {"V3SecondFrameClaimingPastTheTag",
     Id3v2Tag(3, {TextFrame(3, "TIT2", "T"), "TPE1" + std::string("\0\0\x10\0\0\0", 6) + std::string("\0Art", 4)}, 0, 0,
              {}, 12 + 14),
     1, 14},
    {"V4SyncSafeSizePastTheTag",
     Id3v2Tag(4, {TextFrame(4, "TIT2", "T"), "TPE1" + std::string("\x7F\x7F\x7F\x7F\0\0", 6) + std::string("\0Art", 4)},
              8),
     1, 22},
    // The data length indicator would lie after the tag's end.
    {"V4AdditionalBytesPastTheTag",
     Id3v2Tag(4, {TextFrame(4, "TIT2", "T"), "TPE1" + std::string("\0\0\0\0\0\x01", 6)}, 0, 0, {}, 12 + 10), 1, 10},
    {"V2FramePastTheTag",
     Id3v2Tag(2, {TextFrame(2, "TT2", "T"), "TP1" + std::string("\xFF\xFF\xFF", 3) + std::string("\0Art", 4)}, 0, 0, {},
              8 + 10),
     1, 10},
};

INSTANTIATE_TEST_SUITE_P(Damaged, FramePastTheTag, testing::ValuesIn(PastTheTagCases),
                         [](const auto& case_info) { return std::string(case_info.param.Name); });

TEST(Damaged, FrameClaimingMoreThanTheTagReadsNoMoreThanTheTag) {
    // A frame of a 12-byte tag claims 4 GB in a song of 32 MB: reading takes
    // what the tag holds, not the song.
    const std::string song =
        Id3v2Header(3, 0, 12) + "TIT2" + std::string("\xFF\xFF\xFF\xF0\0\0", 6) + "ab" + std::string(32 << 20, '\x55');
    TagFile file(song);
    const long long before = BytesRead();
    TID3Engine& engine = file.Open();
    const long long read = BytesRead() - before;
    EXPECT_EQ(engine.Title(), "");
    EXPECT_LT(read, 1 << 20);
}

TEST(Damaged, FilesEndingInsideHeaderOrFrameHeader) {
    for (const std::string& bytes :
         {std::string("ID3\x04\0\0\0\0", 8), std::string("ID3\x04\0\0\0\0\x10\0TIT2\0\0", 16),
          std::string("ID3\x03\0\x40\0\0\x10\0\0\0", 12)}) {
        TagFile file(bytes);
        TID3Engine& engine = file.Open();
        EXPECT_TRUE(engine.Active());
        EXPECT_EQ(engine.Frames().Count(), 0);
        EXPECT_GE(engine.Header().Size(), 0);
    }
}

// A frame that cannot be unpacked costs only itself: the others are read,
// and writing the tag back puts its bytes back as they were.
struct UnreadableCase {
    const char* Name;
    int Version;
    std::string Frame;    // as the tag holds it
    std::string Written;  // as writing puts it back, in the engine's layout
    bool Handlers;        // encryption handlers set
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.Name; }

class UnreadableFrame : public testing::TestWithParam<UnreadableCase> {};

std::string Xored(const std::string& Bytes) {
    std::string out = Bytes;
    for (char& c : out) c = static_cast<char>(c ^ 0x5A);
    return out;
}

void Xor(TID3Frames_Item&, TMemoryStream& Stream) {
    for (auto& b : Stream.Bytes()) b ^= 0x5A;
}

TEST_P(UnreadableFrame, IsSkippedAndWrittenBackAsItWas) {
    const UnreadableCase& c = GetParam();
    const int v = c.Version;
    TagFile file(Id3v2Tag(v,
                          {TextFrame(v, "TIT2", "Title"), TextFrame(v, "TPE1", "Artist"), c.Frame,
                           TextFrame(v, "TALB", "Album"), TextFrame(v, "TRCK", "7"), TextFrame(v, "TCON", "Rock")},
                          16) +
                 Audio);
    TID3Engine& engine = file.Engine();
    if (c.Handlers) engine.OnFrameDecrypt = engine.OnFrameEncrypt = Xor;
    bool opened = false;
    engine.OnFileOpen = [&](TID3Engine&) { opened = true; };
    file.Open();
    EXPECT_TRUE(opened);
    EXPECT_EQ(engine.Title(), "Title");
    EXPECT_EQ(engine.Artist(), "Artist");
    EXPECT_EQ(engine.Album(), "Album");
    EXPECT_EQ(engine.Track(), "7");
    EXPECT_EQ(engine.Genre(), "Rock");
    ASSERT_EQ(engine.Frames().Count(), 6);
    const TID3Frames_Item& skipped = engine.Frames().Items(2);
    EXPECT_EQ(skipped.Name(), "TXXX");
    ASSERT_TRUE(skipped.Stored());
    EXPECT_THAT(skipped.Stored()->Reason, ::testing::StartsWith("its compressed data cannot be unpacked ("));
    EXPECT_EQ(skipped.AsText(), "");

    // Written in place, then with the whole file rewritten: the frame's bytes
    // are the same each time, and it reads back as it did.
    for (const std::string& title : {std::string("T"), std::string(400, 't')}) {
        engine.SetTitle(title);
        engine.WriteTag();
        EXPECT_NE(file.Bytes().find(c.Written), std::string::npos) << title.size();
        const std::string written = TagSnapshot(engine);
        engine.SetActive(false);
        file.Open();
        EXPECT_EQ(TagSnapshot(engine), written);
        EXPECT_TRUE(engine.Frames().Items(2).Stored());
    }
}

std::string SyncSafe(std::uint32_t Value) {
    bytes::Buffer field;
    bytes::PutSyncSafe32(field, Value);
    return {field.begin(), field.end()};
}

const std::string Unzippable = "not a zlib stream \xFF\x00\xE0 at all";

const UnreadableCase UnreadableCases[] = {
    {"V4Compressed", 4, Frame(4, "TXXX", Unzippable, 0, 0x09, SyncSafe(40)),
     Frame(4, "TXXX", Unzippable, 0, 0x09, SyncSafe(40)), false},
    // Its own unsynchronisation stays as the file had it.
    {"V4CompressedUnsynchronised", 4, Frame(4, "TXXX", Unzippable, 0, 0x0B, SyncSafe(40)),
     Frame(4, "TXXX", Unzippable, 0, 0x0B, SyncSafe(40)), false},
    // The bytes as stored, not as the handler decrypts them.
    {"V4EncryptedGroupedCompressed", 4, Frame(4, "TXXX", Xored(Unzippable), 0x40, 0x4D, "\x07\x03" + SyncSafe(40)),
     Frame(4, "TXXX", Xored(Unzippable), 0x40, 0x4D, "\x07\x03" + SyncSafe(40)), true},
    // ID3v2.3's decompressed size becomes the data length indicator.
    {"V3Compressed", 3, Frame(3, "TXXX", Unzippable, 0, 0x80, std::string("\0\0\x01\x00", 4)),
     Frame(4, "TXXX", Unzippable, 0, 0x09, SyncSafe(256)), false},
};

INSTANTIATE_TEST_SUITE_P(Damaged, UnreadableFrame, testing::ValuesIn(UnreadableCases),
                         [](const auto& case_info) { return std::string(case_info.param.Name); });

TEST(Damaged, UnreadableTextFrameReadsEmptyUntilATextReplacesIt) {
    TagFile file(Id3v2Tag(4, {Frame(4, "TCON", "not zlib", 0, 0x09, std::string(4, '\0'))}) + Audio);
    TID3Engine& engine = file.Open();
    EXPECT_EQ(engine.Genre(), "");
    engine.SetGenre("Jazz");
    EXPECT_FALSE(engine.Frames().Items(0).Stored());
    engine.WriteTag();
    engine.SetActive(false);
    file.Open();
    EXPECT_EQ(engine.Genre(), "Jazz");
    EXPECT_TRUE(engine.Frames().Items(0).Compress());  // the new text compressed, as the frame was
}

TEST(Damaged, CompressionBombIsSkipped) {
    const std::string bomb = ZlibCompress(std::string(MaxDecompressedFrameSize + 4096, 'a'), 1);
    TagFile file(Id3v2Tag(4, {Frame(4, "TIT2", bomb, 0, 0x09, std::string(4, '\0')), TextFrame(4, "TPE1", "A")}) +
                 Audio);
    TID3Engine& engine = file.Open();
    EXPECT_EQ(engine.Artist(), "A");
    ASSERT_TRUE(engine.Frames().Items(0).Stored());
    EXPECT_EQ(engine.Frames().Items(0).Stored()->Reason, "the tag's compressed frames unpack to more than 64 MiB");
    EXPECT_EQ(static_cast<std::size_t>(engine.Frames().Items(0).DataSize()), bomb.size());
}

}  // namespace

namespace {

TEST(Damaged, CompressedFramesShareOneLimit) {
    // Each frame alone stays under the limit; together they pass it.
    const std::string third = ZlibCompress(std::string(MaxDecompressedFrameSize / 3 + 1024, 'b'), 1);
    const std::string frame = Frame(4, "TXXX", third, 0, 0x09, std::string(4, '\0'));
    TagFile file(Id3v2Tag(4, {TextFrame(4, "TIT2", "T"), frame, frame, frame}) + AudioBytes(100));
    TID3Engine& engine = file.Open();
    EXPECT_EQ(engine.Title(), "T");
    ASSERT_EQ(engine.Frames().Count(), 4);
    EXPECT_FALSE(engine.Frames().Items(1).Stored());
    EXPECT_FALSE(engine.Frames().Items(2).Stored());
    EXPECT_TRUE(engine.Frames().Items(3).Stored());
}

}  // namespace

}  // namespace orvanta
