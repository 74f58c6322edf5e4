// Files that end early, claim more than they hold or carry bytes that are not
// frames: reading stops where it must and keeps what it read.

#include <gtest/gtest.h>

#include "support/Id3Fixtures.h"
#include "tags/FrameCompression.h"
#include "tags/TagFiles.h"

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
    const std::string huge = std::string("TIT2") + std::string("\x7F\x7F\x7F\x7F\0\0", 6) + std::string("\0Short", 6);
    TagFile file(Id3v2Tag(4, {TextFrame(4, "TPE1", "A")}, 0, 0, {}, 0x0FFFFFFF) + huge);
    TID3Engine& engine = file.Open();
    ASSERT_EQ(engine.Frames().Count(), 2);
    EXPECT_EQ(engine.Title(), "Short");
    EXPECT_EQ(engine.Frames().Items(1).DataSize(), 6);
}

TEST(Damaged, FramePastTheFramesAreaIsReadWholeAndPaddingIsZero) {
    // The tag's size ends inside the second frame's data.
    const std::string frames = TextFrame(4, "TIT2", "T") + TextFrame(4, "TPE1", "Whole artist");
    TagFile file(Id3v2Tag(4, {frames}, 0, 0, {}, 11 + 14) + Audio);
    TID3Engine& engine = file.Open();
    EXPECT_EQ(engine.Artist(), "Whole artist");
    EXPECT_EQ(engine.Padding(), 0);
    EXPECT_EQ(engine.TagLength(), static_cast<std::int64_t>(10 + frames.size()));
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
    try {
        engine.SetActive(true);
        FAIL() << "no error";
    } catch (const EID3Exception& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("Error", 0), 0u) << message;
        EXPECT_NE(message.find("TIT2"), std::string::npos) << message;
        EXPECT_NE(message.find(file.Path()), std::string::npos) << message;
    }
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
