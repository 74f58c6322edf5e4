// The check, before anything is written, that the songs fit into the
// destination. A small tmpfs stands in for a nearly full player.

#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "platform/FreeSpace.h"
#include "support/SmallVolume.h"

namespace {

class FreeSpaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FVolume.Mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    }

    void Export() {
        Thread1 job(progress, library.Library());
        job.Start(FVolume.Path().string());
        job.Wait();
    }

    TExportLibrary library;
    TRecordingProgress progress;
    SmallVolume FVolume{"1m"};
};

TEST_F(FreeSpaceTest, SongsThatDoNotFitAreRefusedBeforeAnythingIsWritten) {
    WriteFile(FVolume.Path() / "Genre.bin", "earlier export");
    library.AddSongWithFile(1, "A", "a.mp3", std::string(600 * 1024, 'a'));
    library.AddSongWithFile(2, "B", "b.mp3", std::string(600 * 1024, 'b'));
    library.AddSong({3, 1, 1, 1, 1, 1, "C", "missing.mp3", library.SongFolder()});  // counts as nothing
    Export();

    ASSERT_TRUE(progress.Failure());
    const std::uint64_t free_bytes = GetFreeSpace(FVolume.Path().string()).FreeBytes;
    const std::uint64_t missing = 2 * 600 * 1024 - free_bytes;
    EXPECT_NE(progress.Failure()->find(std::to_string(missing) + " bytes"), std::string::npos) << *progress.Failure();
    EXPECT_NE(progress.Failure()->find("are missing"), std::string::npos);
    EXPECT_EQ(ReadFile(FVolume.Path() / "Genre.bin"), "earlier export");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FVolume.Path()), {}), 1);
}

TEST_F(FreeSpaceTest, FilesThatTheCopiesReplaceCountAsFree) {
    WriteFile(FVolume.Path() / "a.mp3", std::string(700 * 1024, 'o'));
    library.AddSongWithFile(1, "A", "a.mp3", std::string(700 * 1024, 'a'));
    // Two songs of one file name take the room of the larger one.
    TempDir other;
    WriteFile(other / "a.mp3", std::string(100 * 1024, 'b'));
    library.AddSong({2, 1, 1, 1, 1, 1, "B", "a.mp3", other.Folder()});
    Export();
    EXPECT_EQ(progress.Failure(), std::nullopt);
    EXPECT_EQ(ReadFile(FVolume.Path() / "a.mp3"), std::string(100 * 1024, 'b'));
}

}  // namespace
