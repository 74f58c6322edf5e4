// The check, before anything is written, that the export fits into the
// destination. A small tmpfs (pages of 4 KiB) stands in for a nearly full
// player.

#include <regex>

#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "common/SizeText.h"
#include "platform/FreeSpace.h"
#include "support/SmallVolume.h"

namespace orvanta {

namespace {

constexpr std::size_t kPage = 4096;

class FreeSpaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FVolume.Mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    }

    void Export(TExportOptions Options = {}) {
        progress = std::make_unique<TRecordingProgress>();
        library.Export(*progress, FVolume.Path().string() + "/", Options);
    }

    std::uint64_t FreeBytes() const { return GetFreeSpace(FVolume.Path().string()).FreeBytes; }

    TExportLibrary library;
    std::unique_ptr<TRecordingProgress> progress;
    SmallVolume FVolume{"1m"};
};

TEST_F(FreeSpaceTest, SongsThatDoNotFitAreRefusedBeforeAnythingIsWritten) {
    WriteFile(FVolume.Path() / "Genre.bin", "earlier export");
    library.AddSongWithFile(1, "A", "a.mp3", std::string(600 * 1024, 'a'));
    library.AddSongWithFile(2, "B", "b.mp3", std::string(600 * 1024, 'b'));
    library.AddSong({3, 1, 1, 1, 1, 1, "C", "missing.mp3", library.SongFolder()});  // counts as nothing
    const std::uint64_t free_bytes = FreeBytes();
    Export();

    ASSERT_TRUE(progress->Failure());
    // In the units a person reads, never a count of bytes: the songs' 1.2 MB
    // and the room of the index files and the record.
    EXPECT_TRUE(
        std::regex_search(*progress->Failure(), std::regex("needs 1\\.[23] MB, " + FreeSpaceText(free_bytes) +
                                                           ": [0-9]+ KB missing\\. Nothing has been written\\.$")))
        << *progress->Failure();
    EXPECT_EQ(progress->Failure()->find(std::to_string(free_bytes)), std::string::npos);
    EXPECT_EQ(ReadFile(FVolume.Path() / "Genre.bin"), "earlier export");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FVolume.Path()), {}), 1);
}

TEST_F(FreeSpaceTest, TheIndexFilesCountToo) {
    // The song alone fits; with the five index files of a page each and the
    // export's record (a page, and another while it is written anew) it does
    // not, until it is seven pages smaller; the record's second page comes
    // free at the end.
    const std::uint64_t free_bytes = FreeBytes();
    library.AddSongWithFile(1, "A", "a.mp3", std::string(free_bytes - 5 * kPage, 'a'));
    Export();
    ASSERT_TRUE(progress->Failure());
    EXPECT_NE(progress->Failure()->find("Not enough free space"), std::string::npos) << *progress->Failure();

    WriteFile(std::filesystem::path(library.SongFolder()) / "a.mp3", std::string(free_bytes - 7 * kPage, 'a'));
    Export();
    EXPECT_EQ(progress->Failure(), std::nullopt);
    EXPECT_EQ(FreeBytes(), kPage);
}

TEST_F(FreeSpaceTest, ASongThatIsCopiedAgainNeedsRoomForItsNewCopy) {
    library.AddSongWithFile(1, "A", "a.mp3", std::string(600 * 1024, 'a'));
    Export();
    ASSERT_EQ(progress->Failure(), std::nullopt);

    // The new copy of a.mp3 is written beside the old one, which together
    // with b.mp3 does not fit; left as it is, a.mp3 needs no room.
    library.AddSongWithFile(2, "B", "b.mp3", std::string(100 * 1024, 'b'));
    Export();
    ASSERT_TRUE(progress->Failure());
    EXPECT_NE(progress->Failure()->find("Not enough free space"), std::string::npos) << *progress->Failure();
    EXPECT_FALSE(std::filesystem::exists(FVolume.Path() / "b.mp3"));

    Export({.ChangedOnly = true});
    EXPECT_EQ(progress->Failure(), std::nullopt);
    EXPECT_EQ(ReadFile(FVolume.Path() / "b.mp3"), std::string(100 * 1024, 'b'));
}

}  // namespace

}  // namespace orvanta
