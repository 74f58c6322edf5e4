// Files that end early, claim more than they hold or carry bytes that are not
// frames: reading stops where it must and keeps what it read.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

#include "support/Id3Fixtures.h"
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

TEST(Damaged, BrokenCompressedFrameNamesFrameAndFileAndEngineStaysActive) {
    TagFile file(Id3v2Tag(4, {TextFrame(4, "TPE1", "A"), Frame(4, "TIT2", "not zlib", 0, 0x09, std::string(4, '\0'))}) +
                 Audio);
    TID3Engine& engine = file.Engine();
    engine.SetFileName(file.Path());
    bool opened = false;
    engine.OnFileOpen = [&](TID3Engine&) { opened = true; };
    EXPECT_THAT([&] { engine.SetActive(true); },
                ::testing::ThrowsMessage<EID3Exception>(::testing::AllOf(
                    ::testing::StartsWith("Error"), ::testing::HasSubstr("TIT2"), ::testing::HasSubstr(file.Path()))));
    EXPECT_TRUE(engine.Active());
    EXPECT_FALSE(opened);
    EXPECT_EQ(engine.Artist(), "A");
}

TEST(Damaged, CompressionBombStopsWithAnError) {
    const std::string bomb = ZlibCompress(std::string(MaxDecompressedFrameSize + 4096, 'a'), 1);
    TagFile file(Id3v2Tag(4, {Frame(4, "TIT2", bomb, 0, 0x09, std::string(4, '\0'))}) + Audio);
    EXPECT_THROW(file.Open(), EID3Exception);
}

}  // namespace

namespace {

TEST(Damaged, CompressedFramesShareOneLimit) {
    // Each frame alone stays under the limit; together they pass it.
    const std::string third = ZlibCompress(std::string(MaxDecompressedFrameSize / 3 + 1024, 'b'), 1);
    const std::string frame = Frame(4, "TXXX", third, 0, 0x09, std::string(4, '\0'));
    TagFile file(Id3v2Tag(4, {TextFrame(4, "TIT2", "T"), frame, frame, frame}) + AudioBytes(100));
    EXPECT_THROW(file.Open(), EID3Exception);
    EXPECT_EQ(file.Engine().Title(), "T");
}

}  // namespace

}  // namespace orvanta
