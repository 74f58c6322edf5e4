// The export of the player's choice: the index of just the chosen songs, the
// copies no longer chosen removed and nothing else, the plan before it.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "ExportFixture.h"
#include "database/PlayerChoice.h"
#include "device_export/DestinationFolder.h"
#include "device_export/ExportPlan.h"
#include "device_export/PlayerRecord.h"
#include "support/SmallVolume.h"

namespace orvanta {

namespace {

namespace fs = std::filesystem;

// The files that make up the index as compared here: two exports count as alike when each of these
// is the same byte for byte.
constexpr const char* kIndexFiles[] = {"Genre.bin", "Artist.bin", "Album.bin", "Songs.bin", "Name.bin"};

// Songs of two genres, with artists and albums across them: 1, 2 and 4 are
// Pop, 3 and 5 Jazz; 2 and 3 share an artist, 3 and 4 an album.
struct TSong {
    int Id, Album, Artist, Genre;
    const char* Name;
    const char* FileName;
};
constexpr TSong kSongs[] = {{1, 1, 1, 1, "Morning", "p1.mp3"},
                            {2, 2, 2, 1, "Noon", "p2.mp3"},
                            {3, 3, 2, 2, "Evening", "j3.mp3"},
                            {4, 3, 3, 1, "Night", "p4.mp3"},
                            {5, 4, 4, 2, "Dawn", "j5.mp3"}};

// Fills Library with the names and those of kSongs that Keep takes.
template <typename Keep>
void FillLibrary(TExportLibrary& Library, Keep&& Wanted) {
    // Sets, so an artist or album shared by several songs is named once, and only names that a
    // wanted song uses get in. Songs 3, 4 and 5 give albums 3 and 4, artists 2, 3 and 4, and both
    // genres.
    std::set<int> albums, artists, genres;
    for (const auto& song : kSongs) {
        if (!Wanted(song)) continue;
        albums.insert(song.Album);
        artists.insert(song.Artist);
        genres.insert(song.Genre);
        // Size and letter both come from the Id, so no two songs are alike: song 1 is 100 bytes of
        // 'b', song 5 is 500 bytes of 'f'. Tests below count on these sizes, so changing the
        // formula breaks their numbers.
        WriteFile(fs::path(Library.SongFolder()) / song.FileName,
                  std::string(static_cast<std::size_t>(song.Id) * 100, static_cast<char>('a' + song.Id)));
        Library.AddSong({song.Id, song.Album, song.Artist, song.Genre, song.Id, 60 * song.Id, song.Name, song.FileName,
                         Library.SongFolder()});
    }
    for (const int id : albums) Library.AddName("Album", id, "Album " + std::to_string(id));
    for (const int id : artists) Library.AddName("Artist", id, "Artist " + std::to_string(id));
    for (const int id : genres) Library.AddName("Genre", id, id == 1 ? "Pop" : "Jazz");
}

class ChoiceExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        FillLibrary(library, [](const TSong&) { return true; });
    }

    // OnPlayer overwrites the field in Change, so callers fill in just the songs or names. The
    // database object lives for this call alone and is gone before an export starts.
    void Choose(bool OnPlayer, TChoiceChange Change) {
        Change.OnPlayer = OnPlayer;
        TSqliteDatabase database(library.DatabasePath());
        ChangePlayerChoice(database, Change);
    }
    // With no choice made yet, all songs go on the player. Putting a genre on then narrows the
    // export to that genre, while taking one off leaves all the others.
    void ChooseGenre(bool OnPlayer, int Genre) { Choose(OnPlayer, {.Names = TNameRule{.Genre = Genre}}); }

    // Runs a whole export and waits for its end, since the failure and the count of removed songs
    // are final only then. Each run gets a new progress, so a failure seen here belongs to this
    // run.
    void Export(TExportOptions Options = {}) {
        progress = std::make_unique<TRecordingProgress>();
        Thread1 job(*progress, library.Library());
        job.Start(library.DestinationFolder(), Options);
        job.Wait();
        // A failed ASSERT leaves just this helper: the test goes on, and removed keeps the value
        // of the run before.
        ASSERT_EQ(progress->Failure(), std::nullopt);
        removed = job.RemovedSongs();
    }

    // Works out what an export would do with the database and destination as they are now, without
    // running it. To see pending removals, call it after the choice changes and before Export.
    TExportPlan Plan(TExportPlanOptions Options = {}) {
        TSqliteDatabase database(library.DatabasePath());
        const TDestinationFolder folder(library.DestinationFolder(), TDestinationFolder::TExamineOnly{});
        return MakeExportPlan(database, folder, Options);
    }

    TExportLibrary library;
    std::unique_ptr<TRecordingProgress> progress;
    int removed = 0;
};

// Songs 3 and 5 come by genre and song 4 by its Id. Song 4 keeps Pop in the index, while album 1,
// album 2 and artist 1 have no song left and must vanish from it.
TEST_F(ChoiceExportTest, TheIndexOfAChoiceIsThatOfALibraryOfJustItsSongs) {
    ChooseGenre(true, 2);
    Choose(true, {.Songs = {4}});
    Export();

    TExportLibrary alone;
    FillLibrary(alone, [](const TSong& song) { return song.Genre == 2 || song.Id == 4; });
    TRecordingProgress alone_progress;
    alone.Export(alone_progress);
    ASSERT_EQ(alone_progress.Failure(), std::nullopt);
    for (const char* file : kIndexFiles) EXPECT_EQ(library.Read(file), alone.Read(file)) << file;
    EXPECT_FALSE(library.Exists("p1.mp3"));
    EXPECT_EQ(library.Read("p4.mp3"), alone.Read("p4.mp3"));
}

TEST_F(ChoiceExportTest, TakingOffRemovesOurCopiesAndNothingElse) {
    Export();
    // The user's own files: one copied by hand, one put over our copy of p2.
    WriteFile(library.Destination() / "hand.mp3", "copied by hand");
    // These 17 bytes replace a copy of 200, so the file no longer matches what the record says of
    // p2.
    WriteFile(library.Destination() / "p2.mp3", "the user's own p2");
    ChooseGenre(false, 1);
    const TExportPlan plan = Plan({.ChangedOnly = true});
    EXPECT_EQ(plan.Removals.size(), 2u);  // p1 and p4; p2 is no longer ours
    EXPECT_EQ(plan.ForeignFiles, 2u);
    // j3 and j5 are still chosen and their copies are as the first export left them.
    EXPECT_EQ(plan.Space.Unchanged.size(), 2u);

    Export({.ChangedOnly = true});
    EXPECT_EQ(removed, 2);
    EXPECT_FALSE(library.Exists("p1.mp3"));
    EXPECT_FALSE(library.Exists("p4.mp3"));
    EXPECT_EQ(library.Read("p2.mp3"), "the user's own p2");
    EXPECT_EQ(library.Read("hand.mp3"), "copied by hand");
    EXPECT_TRUE(library.Exists("j3.mp3"));
    EXPECT_TRUE(library.Exists("j5.mp3"));
    // The record names just the copies the player holds now.
    const std::string record = library.Read(std::string(kTemporaryFolderName) + "/" + kRecordFileName);
    // j3 and j5 remain. p2.mp3 is still in the folder, but the record must drop it, or a later
    // export could take the user's file for a copy of ours.
    EXPECT_EQ(TPlayerRecord::Parse(record).Copies().size(), 2u) << record;
}

TEST_F(ChoiceExportTest, AHostileRecordRemovesNothingOutsideAndNothingThroughALink) {
    Export();
    TempDir outside;
    WriteFile(outside / "victim.mp3", std::string(100, 'b'));  // the size of p1's copy
    struct stat copy {};
    // Read while the real copy still exists, because the forged lines below carry its time.
    ASSERT_EQ(::stat((library.Destination() / "p1.mp3").c_str(), &copy), 0);
    fs::remove(library.Destination() / "p1.mp3");
    fs::create_symlink(outside / "victim.mp3", library.Destination() / "p1.mp3");
    const std::string times = "\t100\t" + std::to_string(copy.st_mtim.tv_sec) + "\n";
    // A well-formed record with three entries: a name that is now a link, a relative path climbing
    // out with "..", and an absolute path.
    WriteFile(library.Destination() / kTemporaryFolderName / kRecordFileName,
              "orvanta-export-record 1\ncopy\tp1.mp3" + times + "copy\t../" + outside.Path().filename().string() +
                  "/victim.mp3" + times + "copy\t" + (outside / "victim.mp3").string() + times);
    ChooseGenre(true, 2);
    Export();
    // Zero also covers p2 and p4: they are no longer chosen, but the forged record doesn't list
    // them, so they stay.
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(ReadFile(outside / "victim.mp3"), std::string(100, 'b'));
    EXPECT_TRUE(fs::is_symlink(library.Destination() / "p1.mp3"));
}

TEST_F(ChoiceExportTest, ADamagedRecordMakesThePlayerOneNotSeenBefore) {
    Export();
    // Unlike a missing record, a damaged one doesn't fall back on Name.bin: nothing counts as
    // ours, so p1 stays though it is no longer chosen.
    WriteFile(library.Destination() / kTemporaryFolderName / kRecordFileName, "garbage\n");
    ChooseGenre(true, 2);
    const TExportPlan plan = Plan();
    EXPECT_EQ(plan.Record, TPlayerRecord::TState::Damaged);
    EXPECT_TRUE(plan.Removals.empty());
    Export();
    EXPECT_TRUE(library.Exists("p1.mp3"));
}

TEST_F(ChoiceExportTest, APlayerWrittenBeforeRecordsKnowsOurCopiesByItsNameBin) {
    Export();
    fs::remove(library.Destination() / kTemporaryFolderName / kRecordFileName);
    // Without a record, a copy is ours if Name.bin lists it and its size fits the song. p1 and p2
    // pass with 100 and 200 bytes; p4 has 19 instead of 400.
    WriteFile(library.Destination() / "p4.mp3", "changed by the user");  // no longer the size of song 4
    ChooseGenre(true, 2);
    Export();
    EXPECT_EQ(removed, 2);
    EXPECT_FALSE(library.Exists("p1.mp3"));
    EXPECT_FALSE(library.Exists("p2.mp3"));
    EXPECT_EQ(library.Read("p4.mp3"), "changed by the user");
}

TEST_F(ChoiceExportTest, DroppingMoreThanHalfOfThePlayersSongsAsksFirst) {
    Export();
    EXPECT_FALSE(Plan().AsksFirst);
    ChooseGenre(false, 1);  // 3 of 5 go
    TExportPlan plan = Plan();
    EXPECT_EQ(plan.PlayerSongs, 5u);
    EXPECT_EQ(plan.DroppedSongs, 3u);
    EXPECT_TRUE(plan.AsksFirst);
    EXPECT_EQ(DropQuestionText(plan, "/media/me/PLAYER/"),
              "The export takes 3 of the 5 songs that \"/media/me/PLAYER/\" lists now off it.");
    // No export runs in between, so the player still lists all five songs. Pop comes back before
    // Jazz goes, which leaves songs 3 and 5 as the only ones dropped.
    ChooseGenre(true, 1);
    ChooseGenre(false, 2);  // 2 of 5
    EXPECT_FALSE(Plan().AsksFirst);
}

TEST_F(ChoiceExportTest, PlanLinesFollowTheMessageRules) {
    WriteFile(library.Destination() / "hand.mp3", std::string(1500, 'h'));
    ChooseGenre(true, 2);
    TExportPlan plan = Plan();
    // Real free space differs from machine to machine, so fixed values stand in for it before the
    // text is made.
    plan.FreeNow = 5'600'000'000;
    plan.FreeAfter = 0;
    const auto lines = PlanLines(plan);
    ASSERT_EQ(lines.size(), 7u);
    // Songs 3 and 5: 300 + 500 bytes.
    EXPECT_EQ(lines[0], "To copy: 2 songs, 800 bytes");
    EXPECT_EQ(lines[1], "To convert: 0 songs, about 0 bytes");
    EXPECT_EQ(lines[2], "To remove: 0 songs, 0 bytes");
    EXPECT_EQ(lines[3], "Unchanged: 0 songs");
    // Units go by 1000, not 1024: 1500 bytes read as 1.5 KB.
    EXPECT_EQ(lines[4], "Not written by this program: 1 file, 1.5 KB");
    EXPECT_EQ(lines[5], "Free now: 5.6 GB, after: nothing");
    EXPECT_EQ(lines[6], "Fits.");
}

// On a nearly full player the new songs need the room of the removed ones:
// they go first, behind an index of the songs that stay.
TEST(ChoiceExportSpaceTest, TheRemovedCopiesMakeRoomFirst) {
    SmallVolume volume("1m");
    if (!volume.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    TExportLibrary library;
    library.AddName("Genre", 1, "Pop");
    library.AddName("Genre", 2, "Jazz");
    for (int id = 1; id <= 4; ++id) {
        const std::string name = "s" + std::to_string(id) + ".mp3";
        // Two songs take 600 KB of the volume's 1024 KB, but all four would need 1200 KB, so the
        // second pair fits only once the first is gone.
        WriteFile(fs::path(library.SongFolder()) / name, std::string(300 * 1024, 'a'));
        library.AddSong({id, 1, 1, id <= 2 ? 1 : 2, 1, 60, "Song " + std::to_string(id), name, library.SongFolder()});
    }
    {
        TSqliteDatabase database(library.DatabasePath());
        ChangePlayerChoice(database, {.OnPlayer = true, .Names = TNameRule{.Genre = 1}});
    }
    TRecordingProgress first;
    library.Export(first, volume.Path().string());
    ASSERT_EQ(first.Failure(), std::nullopt);
    {
        TSqliteDatabase database(library.DatabasePath());
        ChangePlayerChoice(database, {.OnPlayer = false, .Names = TNameRule{.Genre = 1}});
        ChangePlayerChoice(database, {.OnPlayer = true, .Names = TNameRule{.Genre = 2}});
        const TDestinationFolder folder(volume.Path().string() + "/", TDestinationFolder::TExamineOnly{});
        const TExportPlan plan = MakeExportPlan(database, folder, {});
        EXPECT_TRUE(plan.Fits);
        EXPECT_TRUE(plan.RemoveFirst);
        // The interim index lists songs that are both on the player and still chosen. Here 1 and 2
        // go and 3 and 4 come, so none is left for it.
        EXPECT_TRUE(plan.Interim.empty());
    }
    TRecordingProgress second;
    second.OnEvent = [&](const std::string& event, int) {
        // While the removals run, the index lists no song.
        if (event.rfind("Label Removing from the Player", 0) == 0) {
            EXPECT_EQ(ReadFile(volume / "Songs.bin"), Field(0));
        }
    };
    library.Export(second, volume.Path().string());
    ASSERT_EQ(second.Failure(), std::nullopt);
    EXPECT_FALSE(fs::exists(volume / "s1.mp3"));
    EXPECT_TRUE(fs::exists(volume / "s4.mp3"));
}

}  // namespace

}  // namespace orvanta
