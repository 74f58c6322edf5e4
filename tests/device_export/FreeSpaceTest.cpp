// The check, before anything is written, that the export fits into the
// destination. A small tmpfs (pages of 4 KiB) stands in for a nearly full
// player.

#include <algorithm>
#include <regex>

#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "common/SizeText.h"
#include "device_export/DestinationFolder.h"
#include "device_export/SpaceCheck.h"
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

// A library larger than one run of status calls, which threads share out:
// each song is still measured by its own file.
TEST(SpaceNeedTest, EverySongOfALargeLibraryIsMeasuredByItsOwnFile) {
    TExportLibrary library;
    constexpr int kSongs = 10000;
    std::uint64_t bytes = 0;
    int missing = 0;
    {
        TSqliteDatabase database(library.DatabasePath());
        database.RunStatement("BEGIN");
        for (int id = 1; id <= kSongs; ++id) {
            const std::string name = "s" + std::to_string(id) + ".mp3";
            InsertSongRow(database, {id, 1, 1, 1, 1, 1, "T", name, library.SongFolder()});
            WriteFile(std::filesystem::path(library.SongFolder()) / name,
                      std::string(static_cast<std::size_t>(id % 50), 'x'));
            if (id % 7 != 0) bytes += static_cast<std::uint64_t>(id % 50);
        }
        database.RunStatement("COMMIT");
    }
    TRecordingProgress first;
    library.Export(first);
    ASSERT_EQ(first.Failure(), std::nullopt);
    // Every 7th song's file goes, every 1,000th grows by a byte: only those
    // are copied again.
    const auto song_file = [&](int id) {
        return std::filesystem::path(library.SongFolder()) / ("s" + std::to_string(id) + ".mp3");
    };
    for (int id = 7; id <= kSongs; id += 7, ++missing) std::filesystem::remove(song_file(id));
    int grown = 0;
    for (int id = 1000; id <= kSongs; id += 1000)
        if (id % 7 != 0) {
            WriteFile(song_file(id), std::string(static_cast<std::size_t>(id % 50 + 1), 'x'));
            ++grown;
        }

    TSqliteDatabase database(library.DatabasePath());
    const TDestinationFolder folder(library.DestinationFolder(), TDestinationFolder::TExamineOnly{});
    const TSpaceNeed full = MeasureSpaceNeed(database, folder, false);
    EXPECT_EQ(full.Songs, static_cast<std::uint64_t>(kSongs));
    EXPECT_EQ(full.CopiedSongs, static_cast<std::uint64_t>(kSongs));
    EXPECT_EQ(full.CopiedBytes, bytes + static_cast<std::uint64_t>(grown));
    const TSpaceNeed changed = MeasureSpaceNeed(database, folder, true);
    EXPECT_EQ(changed.CopiedSongs, static_cast<std::uint64_t>(missing + grown));
    ASSERT_EQ(changed.Unchanged.size(), static_cast<std::size_t>(kSongs - missing - grown));
    EXPECT_EQ(changed.Unchanged.front(), 1);
    EXPECT_TRUE(std::is_sorted(changed.Unchanged.begin(), changed.Unchanged.end()));
    for (const std::int64_t id : changed.Unchanged) ASSERT_TRUE(id % 7 != 0 && id % 1000 != 0) << id;
}

}  // namespace

}  // namespace orvanta
