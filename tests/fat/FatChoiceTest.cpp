// The player's choice exported onto a FAT volume and read back with mtools:
// the chosen songs copied, those taken off removed, the user's files kept, a
// choice too large refused or filled album by album, and a kill at any point
// leaving an index that lists only whole files.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "ExportFixture.h"
#include "FatTest.h"
#include "database/PlayerChoice.h"
#include "device_export/DestinationFolder.h"
#include "device_export/ExportPlan.h"

namespace orvanta {

namespace {

namespace fs = std::filesystem;

class FatChoiceTest : public FatTest {
protected:
    // Song Id of genre Genre and album Album, its file "song<Id>.mp3" of Size bytes.
    void AddSong(int Id, int Genre, int Album, std::size_t Size) {
        const std::string name = "song" + std::to_string(Id) + ".mp3";
        WriteFile(fs::path(library.SongFolder()) / name, std::string(Size, static_cast<char>('a' + Id % 26)));
        library.AddSong({Id, Album, 1, Genre, Id, 60, "Song " + std::to_string(100 + Id), name, library.SongFolder()});
        sizes[name] = Size;
    }
    void AddNames(int Genres, int Albums) {
        library.AddName("Artist", 1, "Artist");
        for (int genre = 1; genre <= Genres; ++genre) library.AddName("Genre", genre, "Genre " + std::to_string(genre));
        for (int album = 1; album <= Albums; ++album)
            library.AddName("Album", album, std::string("Album ") + static_cast<char>('A' + album - 1));
    }
    void ChooseGenre(bool OnPlayer, int Genre) {
        TSqliteDatabase database(library.DatabasePath());
        ChangePlayerChoice(database, {.OnPlayer = OnPlayer, .Names = TNameRule{.Genre = Genre}});
    }
    int Export(TExportOptions Options = {}) {
        progress = std::make_unique<TRecordingProgress>();
        Thread1 job(*progress, library.Library());
        job.Start(volume->Folder(), Options);
        job.Wait();
        copied = job.CopiedSongs();
        left_off = job.AlbumsLeftOff();
        return job.RemovedSongs();
    }
    TExportPlan Plan(TExportPlanOptions Options = {}) {
        TSqliteDatabase database(library.DatabasePath());
        const TDestinationFolder folder(volume->Folder(), TDestinationFolder::TExamineOnly{});
        return MakeExportPlan(database, folder, Options);
    }
    // The song files on the image, as mtools lists them (the index files and
    // the user's own left out).
    std::set<std::string> SongsOnImage() {
        std::set<std::string> songs;
        for (const auto& [long_name, short_name] : volume->ShortNamesOnImage())
            if (long_name.starts_with("song")) songs.insert(long_name);
        EXPECT_TRUE(volume->Remount(""));
        return songs;
    }
    // Every copy that Name.bin lists is on the image under its short name and
    // whole.
    void ExpectTheIndexListsOnlyWholeFiles() {
        const auto records = NameRecords(ReadFile(*volume / "Name.bin"));
        std::map<std::string, std::string> by_short;
        for (const auto& [long_name, short_name] : volume->ShortNamesOnImage()) by_short[short_name] = long_name;
        ASSERT_TRUE(volume->Remount(""));
        for (const auto& [id, short_name] : records) {
            ASSERT_EQ(by_short.count(short_name), 1u) << short_name;
            const std::string& name = by_short.at(short_name);
            EXPECT_EQ(fs::file_size(*volume / name), sizes.at(name)) << name;
        }
    }

    TExportLibrary library;
    std::unique_ptr<TRecordingProgress> progress;
    std::map<std::string, std::size_t> sizes;
    int copied = 0;
    std::vector<std::string> left_off;
};

TEST_F(FatChoiceTest, GenresPutOnAndTakenOffKeepThePlayerInStep) {
    AddNames(3, 1);
    for (int id = 1; id <= 9; ++id) AddSong(id, (id - 1) / 3 + 1, 1, 1000 + id);
    ChooseGenre(true, 1);
    EXPECT_EQ(Export(), 0);
    ASSERT_EQ(progress->Failure(), std::nullopt);
    EXPECT_EQ(SongsOnImage(), (std::set<std::string>{"song1.mp3", "song2.mp3", "song3.mp3"}));
    EXPECT_EQ(NameRecords(ReadFile(*volume / "Name.bin")).size(), 3u);

    // A second genre with changed-only copies only its songs.
    ChooseGenre(true, 2);
    Export({.ChangedOnly = true});
    ASSERT_EQ(progress->Failure(), std::nullopt);
    EXPECT_EQ(copied, 3);
    EXPECT_EQ(SongsOnImage().size(), 6u);

    // Taken off: its copies go; the others, a file copied by hand and the
    // user's own file under one of the removed copies' names stay.
    WriteFile(*volume / "mine.mp3", "copied by hand");
    WriteFile(*volume / "song2.mp3", "the user's own song2");
    const auto before = fs::last_write_time(*volume / "song5.mp3");
    ChooseGenre(false, 1);
    EXPECT_EQ(Export({.ChangedOnly = true}), 2);
    ASSERT_EQ(progress->Failure(), std::nullopt);
    EXPECT_EQ(SongsOnImage(), (std::set<std::string>{"song2.mp3", "song4.mp3", "song5.mp3", "song6.mp3"}));
    EXPECT_EQ(ReadFile(*volume / "mine.mp3"), "copied by hand");
    EXPECT_EQ(ReadFile(*volume / "song2.mp3"), "the user's own song2");
    EXPECT_EQ(fs::last_write_time(*volume / "song5.mp3"), before);
    sizes["song2.mp3"] = std::string("the user's own song2").size();
    ExpectTheIndexListsOnlyWholeFiles();
}

TEST_F(FatChoiceTest, TheWholeLibraryChosenAgainGivesTodaysBytes) {
    AddNames(2, 1);
    for (int id = 1; id <= 4; ++id) AddSong(id, (id - 1) / 2 + 1, 1, 700 * id);
    Export();
    const std::string names = ReadFile(*volume / "Name.bin");
    const std::string songs = ReadFile(*volume / "Songs.bin");
    const std::string genres = ReadFile(*volume / "Genre.bin");
    ChooseGenre(true, 2);
    Export();
    EXPECT_NE(ReadFile(*volume / "Genre.bin"), genres);
    {
        TSqliteDatabase database(library.DatabasePath());
        PutWholeLibraryOnPlayer(database);
    }
    Export();
    ASSERT_EQ(progress->Failure(), std::nullopt);
    EXPECT_EQ(ReadFile(*volume / "Name.bin"), names);
    EXPECT_EQ(ReadFile(*volume / "Songs.bin"), songs);
    EXPECT_EQ(ReadFile(*volume / "Genre.bin"), genres);
}

TEST_F(FatChoiceTest, AChoiceTooLargeIsRefusedOrFilledAlbumByAlbum) {
    // Albums A to D of 3, 4, 1 and 2 songs of 5 MB on a volume of 40 MiB:
    // with the 16 MB margin, A and C fit; B and D are left off.
    AddNames(1, 4);
    const int albums[] = {1, 1, 1, 2, 2, 2, 2, 3, 4, 4};
    for (int id = 1; id <= 10; ++id) AddSong(id, 1, albums[id - 1], 5'000'000);
    const TExportPlan plan = Plan();
    EXPECT_FALSE(plan.Fits);
    EXPECT_GT(plan.Missing, 0u);
    Export();
    ASSERT_TRUE(progress->Failure());
    EXPECT_NE(progress->Failure()->find("Nothing has been written"), std::string::npos);
    EXPECT_TRUE(SongsOnImage().empty());

    const TExportPlan filled = Plan({.Fill = true});
    EXPECT_TRUE(filled.Fits);
    EXPECT_EQ(filled.AlbumsLeftOff, (std::vector<std::string>{"Album B", "Album D"}));
    Export({.Fill = true});
    ASSERT_EQ(progress->Failure(), std::nullopt);
    EXPECT_EQ(left_off, (std::vector<std::string>{"Album B", "Album D"}));
    EXPECT_EQ(SongsOnImage(), (std::set<std::string>{"song1.mp3", "song2.mp3", "song3.mp3", "song8.mp3"}));
    EXPECT_GE(fs::space(volume->Folder()).available, 16'000'000u);
}

// Exports in a child process that kills itself at the Nth label starting
// with Label; the parent waits for it.
void ExportKilledAt(TExportLibrary& Library, const std::string& Destination, const std::string& Label, int Nth) {
    const pid_t child = ::fork();
    if (child == 0) {
        TRecordingProgress progress;
        int seen = 0;
        progress.OnEvent = [&](const std::string& event, int) {
            if (event.rfind("Label " + Label, 0) == 0 && ++seen == Nth) ::kill(::getpid(), SIGKILL);
        };
        Thread1 job(progress, Library.Library());
        job.Start(Destination);
        job.Wait();
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the export was not killed";
}

TEST_F(FatChoiceTest, AKillDuringTheRemovalsOrTheCopiesLeavesAnIndexOfWholeFiles) {
    // 24 songs of 2.4 MB: genre 1 fills most of the volume, so that genre 2
    // needs its room and the removals come first, behind an index of the
    // two songs of genre 1 that stay.
    AddNames(2, 1);
    for (int id = 1; id <= 24; ++id) AddSong(id, id <= 12 ? 1 : 2, 1, 2'400'000 + id);
    ChooseGenre(true, 1);
    Export();
    ASSERT_EQ(progress->Failure(), std::nullopt);

    ChooseGenre(false, 1);
    ChooseGenre(true, 2);
    {
        TSqliteDatabase database(library.DatabasePath());
        ChangePlayerChoice(database, {.OnPlayer = true, .Songs = {1, 2}});
    }
    const TExportPlan plan = Plan();
    ASSERT_TRUE(plan.RemoveFirst) << plan.Fits << " " << plan.Space.Required << " " << plan.FreeNow << " "
                                  << plan.RemovalAllocated;
    ExportKilledAt(library, volume->Folder(), "Removing from the Player", 5);
    ExpectTheIndexListsOnlyWholeFiles();
    ExportKilledAt(library, volume->Folder(), "Copying Files: ", 4);
    ExpectTheIndexListsOnlyWholeFiles();

    EXPECT_EQ(NameRecords(ReadFile(*volume / "Name.bin")).size(), 2u);

    // The next export finishes the work: genre 2 and the two songs.
    Export();
    ASSERT_EQ(progress->Failure(), std::nullopt);
    std::set<std::string> expected{"song1.mp3", "song2.mp3"};
    for (int id = 13; id <= 24; ++id) expected.insert("song" + std::to_string(id) + ".mp3");
    EXPECT_EQ(SongsOnImage(), expected);
    ExpectTheIndexListsOnlyWholeFiles();
}

TEST_F(FatChoiceTest, AKillWhileCopiesAreAddedLeavesTheEarlierIndex) {
    AddNames(2, 1);
    for (int id = 1; id <= 8; ++id) AddSong(id, id <= 4 ? 1 : 2, 1, 300'000 + id);
    ChooseGenre(true, 1);
    Export();
    ChooseGenre(true, 2);
    ASSERT_FALSE(Plan().RemoveFirst);
    const std::string earlier = ReadFile(*volume / "Name.bin");
    ExportKilledAt(library, volume->Folder(), "Copying Files: ", 7);
    EXPECT_EQ(ReadFile(*volume / "Name.bin"), earlier);
    ExpectTheIndexListsOnlyWholeFiles();
}

}  // namespace

}  // namespace orvanta
