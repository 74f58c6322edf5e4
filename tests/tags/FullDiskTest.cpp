// A rewrite that runs out of space leaves the original file as it was.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Id3Fixtures.h"
#include "support/SmallVolume.h"
#include "support/TempDir.h"
#include "tags/ID3Engine.h"

namespace orvanta {

namespace {

TEST(FullDisk, RewriteThatRunsOutOfSpaceLeavesTheOriginal) {
    SmallVolume volume("96k");
    if (!volume.Mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    const std::string original = Id3v2Tag(4, {TextFrame(4, "TIT2", "Before")}) + AudioBytes(60 * 1024, 8);
    const std::string path = (volume / "song.mp3").string();
    WriteFile(path, original);

    TID3Engine engine;
    engine.SetFileName(path);
    engine.SetActive(true);
    engine.SetTitle(std::string(2000, 'G'));
    EXPECT_THAT([&] { engine.WriteTag(); },
                ::testing::ThrowsMessage<EID3Exception>(::testing::AllOf(
                    ::testing::HasSubstr("\"" + path + "\""), ::testing::HasSubstr("No space left on device"))));
    EXPECT_EQ(ReadFile(path), original);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(volume.Path())) ++entries;
    EXPECT_EQ(entries, 1);
    // The engine still works on the original file.
    EXPECT_TRUE(engine.Active());
    EXPECT_EQ(engine.Header().Size(), static_cast<int>(TextFrame(4, "TIT2", "Before").size()));
    engine.SetTitle("After");
    engine.WriteTag();
    engine.SetActive(false);
    engine.SetActive(true);
    EXPECT_EQ(engine.Title(), "After");
}

// A new ID3v1 record is part of the rewritten file: on a volume without room
// for the copy the file stays as it was, its tag and its record alike.
TEST(FullDisk, Id3v1RecordThatDoesNotFitLeavesTheFileAsItWas) {
    SmallVolume volume("64k");
    if (!volume.Mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    // The file fills the volume but for 60 bytes of its last page.
    const std::string tag = Id3v2Tag(4, {TextFrame(4, "TIT2", "Before")}, 100);
    const std::string original = tag + AudioBytes(64 * 1024 - 60 - tag.size(), 8);
    const std::string path = (volume / "song.mp3").string();
    WriteFile(path, original);

    TID3Engine engine;
    engine.SetFileName(path);
    engine.SetActive(true);
    engine.SetWriteID3V1(true);
    engine.SetTitle("After");
    EXPECT_THAT([&] { engine.WriteTag(); },
                ::testing::ThrowsMessage<EID3Exception>(::testing::AllOf(
                    ::testing::HasSubstr("\"" + path + "\""), ::testing::HasSubstr("No space left on device"))));
    EXPECT_EQ(ReadFile(path), original);
}

}  // namespace

}  // namespace orvanta
