// An import of files and folders handed over together, with one report.

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "import/ImportFixture.h"
#include "import/PathImport.h"

namespace orvanta {

namespace fs = std::filesystem;

namespace {

class PathImport : public ImportTest {
protected:
    void Song(const fs::path& Path, const std::string& Title) {
        WriteSong(Path, {"Album", "Artist", "Genre", "1", Title}, Frames48k(10));
    }
    TPathImportReport Import(const std::vector<fs::path>& Paths) {
        std::vector<std::string> paths;
        for (const fs::path& path : Paths) paths.push_back(path.string());
        return ImportPaths(FLibrary.Library(), FEngine, FMedia, paths);
    }
    // Directory and FileName of each song, sorted.
    std::vector<std::string> Stored() const {
        std::vector<std::string> paths;
        for (const auto& row : ReadSongs()) paths.push_back(row.Directory + row.FileName);
        std::sort(paths.begin(), paths.end());
        return paths;
    }
};

TEST_F(PathImport, FilesAsAddFileAndFoldersOneLevelDeepWithEveryFailureKept) {
    fs::create_directories(FMusic / "Album" / "Disc 2");
    Song(FMusic / "single.mp3", "Single");
    Song(FMusic / "named.MP3", "Named");
    Song(FMusic / "Album" / "a.mp3", "A");
    Song(FMusic / "Album" / "Disc 2" / "b.mp3", "B");   // below the folder's level
    Song(FMusic / "Album" / "cover.jpg", "Not taken");  // in a folder only .mp3 counts
    WriteFile(FMusic / "Album" / "broken.mp3", "not audio");
    WriteFile(FMusic / "notes.txt", "not audio");  // a file itself is tried whatever its name
    const std::string music = FMusic.Folder();

    const TPathImportReport report = Import(
        {FMusic / "single.mp3", FMusic / "Album", FMusic / "notes.txt", FMusic / "gone.mp3", FMusic / "named.MP3"});
    EXPECT_EQ(report.Imported, 3);
    EXPECT_EQ(report.Skipped, 2);  // cover.jpg and Disc 2
    EXPECT_TRUE(report.Unlisted.empty());
    std::vector<std::string> failed;
    for (const TImportFailure& failure : report.Failures) {
        failed.push_back(failure.Path);
        EXPECT_FALSE(failure.Message.empty()) << failure.Path;
    }
    EXPECT_EQ(failed, (std::vector<std::string>{music + "Album/broken.mp3", music + "notes.txt", music + "gone.mp3"}));
    EXPECT_EQ(Stored(), (std::vector<std::string>{music + "Album/a.mp3", music + "named.MP3", music + "single.mp3"}));

    EXPECT_EQ(ImportSummary(report), "Imported 3 songs, 3 failed.");
    const TJobReport text = ImportFailureReport(report);
    EXPECT_EQ(text.Summary, "3 of 6 files could not be imported.");
    // Each line begins with its file as the import showed it (its name, below
    // the folder handed over), then the reason in the words a person reads;
    // the lines by name. A reason put in a few words has its whole message
    // in the full reasons.
    ASSERT_EQ(text.Details.size(), 3u);
    EXPECT_EQ(text.Details[0], "broken.mp3 \u2014 not an MP3 file");
    EXPECT_TRUE(text.Details[1].starts_with("gone.mp3 \u2014 Cannot open \"" + music + "gone.mp3\". No such file"))
        << text.Details[1];
    EXPECT_EQ(text.Details[2], "notes.txt \u2014 not an MP3 file");
    ASSERT_EQ(text.FullReasons.size(), 2u);
    EXPECT_TRUE(text.FullReasons[0].starts_with("broken.mp3: Cannot open \"" + music + "Album/broken.mp3\" as MPEG"))
        << text.FullReasons[0];
    EXPECT_TRUE(text.FullReasons[1].starts_with("notes.txt: ")) << text.FullReasons[1];
}

// The reasons of a failed file in a few words, the same in the window and the
// terminal, whatever libmpg123 makes of the file.
TEST_F(PathImport, AnEmptyFileAndAFileOfNoAudioSayWhatTheyAre) {
    WriteFile(FMusic / "empty.mp3", "");
    WriteFile(FMusic / "notes.mp3", "Words, not audio.\n");
    WriteFile(FMusic / "short.mp3", "\xFF\xFB");  // a frame header cut short
    const TPathImportReport report = Import({FMusic.Path()});
    ASSERT_EQ(report.Failures.size(), 3u);
    for (const TImportFailure& failure : report.Failures) {
        EXPECT_EQ(failure.Reason, failure.Shown == "empty.mp3" ? "the file is empty" : "not an MP3 file")
            << failure.Shown;
        EXPECT_NE(failure.Message.find(failure.Path), std::string::npos) << failure.Message;
    }
}

TEST_F(PathImport, NothingFailedGivesASummaryAndNoFailureText) {
    Song(FMusic / "one.mp3", "One");
    const TPathImportReport one = Import({FMusic / "one.mp3"});
    EXPECT_EQ(ImportSummary(one), "Imported 1 song.");
    EXPECT_EQ(ImportFailureReport(one).Summary, "");
    EXPECT_TRUE(ImportFailureReport(one).Details.empty());
    const TPathImportReport none = Import({});
    EXPECT_EQ(ImportSummary(none), "Imported 0 songs.");
}

// A folder that cannot be listed (root, who runs these tests, lists them all).
TEST(ImportFailureReport, NamesTheFoldersThatCouldNotBeListedThenEachFailedFile) {
    TPathImportReport report;
    report.Unlisted.push_back({"/x/", "Permission denied"});
    report.Failures.push_back({"/y/b.mp3", "damaged"});
    report.Imported = 1;
    report.Found = report.Done = 2;
    EXPECT_EQ(ImportSummary(report), "Imported 1 song, 2 failed.");
    const TJobReport text = ImportFailureReport(report);
    EXPECT_EQ(text.Summary, "1 of 2 files could not be imported. 1 folder could not be listed.");
    EXPECT_EQ(text.Details, (std::vector<std::string>{"Cannot list the folder \"/x/\". Permission denied.",
                                                      "/y/b.mp3 \u2014 damaged."}));
}

// The choices of Select Folder: folders with the tree below them, songs
// already in the library left out, files and folders alike.
TEST_F(PathImport, SubFoldersAndKnownSongsAsChosen) {
    fs::create_directories(FMusic / "Album" / "Disc 2");
    fs::create_directories(FMusic / "Empty" / "Nothing here");
    Song(FMusic / "single.mp3", "Single");
    Song(FMusic / "Album" / "a.mp3", "A");
    Song(FMusic / "Album" / "Disc 2" / "b.mp3", "B");
    const std::string music = FMusic.Folder();
    const std::vector<std::string> paths{music + "single.mp3", music + "Album", music + "Empty"};

    TPathImportReport first = ImportPaths(FLibrary.Library(), FEngine, FMedia, paths, {.IncludeSubFolders = true});
    EXPECT_EQ(first.Found, 3);
    EXPECT_EQ(first.Imported, 3);
    EXPECT_EQ(first.FoldersWithoutSongs, (std::vector<TFolderWithoutSongs>{{music + "Empty", 0}}));
    EXPECT_EQ(Stored(),
              (std::vector<std::string>{music + "Album/Disc 2/b.mp3", music + "Album/a.mp3", music + "single.mp3"}));

    Song(FMusic / "Album" / "Disc 2" / "c.mp3", "C");
    const TPathImportReport again =
        ImportPaths(FLibrary.Library(), FEngine, FMedia, paths, {.IncludeSubFolders = true, .SkipKnownSongs = true});
    EXPECT_EQ(again.Found, 4);
    EXPECT_EQ(again.Imported, 1);
    EXPECT_EQ(again.Known, 3);
    EXPECT_EQ(ImportSummary(again), "Imported 1 song, 3 already in the library.");
    EXPECT_EQ(ReadSongs().size(), 4u);
}

// A folder of folders taken without its sub-folders says where its songs are.
TEST_F(PathImport, AFolderOfFoldersWithoutItsSubFoldersCountsTheSongsBelow) {
    fs::create_directories(FMusic / "Artist" / "Album" / "Disc 2");
    Song(FMusic / "Artist" / "Album" / "a.mp3", "A");
    Song(FMusic / "Artist" / "Album" / "Disc 2" / "b.mp3", "B");
    const std::string folder = (FMusic / "Artist").string();
    const TPathImportReport report = Import({FMusic / "Artist"});
    EXPECT_EQ(report.Found, 0);
    EXPECT_EQ(report.FoldersWithoutSongs, (std::vector<TFolderWithoutSongs>{{folder, 2}}));
    EXPECT_EQ(NoSongFilesText(folder, 2), "No audio files were found in \"" + folder +
                                              "\". Its sub-folders hold 2 audio files: turn on \"Include sub-folders\" "
                                              "to import them.");
    EXPECT_EQ(NoSongFilesText(folder), "No audio files were found in \"" + folder + "\".");
}

// A folder below the one handed over that cannot be listed is named with the
// reason, and the songs of the others are imported. Root lists every folder:
// the import runs as the user "nobody", in a child process of its own.
TEST_F(PathImport, AFolderThatCannotBeListedIsNamedAndTheOthersImported) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the import as the user nobody";
    fs::create_directories(FMusic / "Open");
    fs::create_directories(FMusic / "Locked");
    Song(FMusic / "Open" / "a.mp3", "A");
    Song(FMusic / "Locked" / "b.mp3", "B");
    for (const fs::path& open : {FMusic.Path(), FMusic / "Open", FLibrary.Dir().Path()})
        fs::permissions(open, fs::perms::all);
    fs::permissions(FMusic / "Open" / "a.mp3", fs::perms::all);
    fs::permissions(FLibrary.DatabasePath(), fs::perms::all);
    fs::permissions(FMusic / "Locked", fs::perms::owner_all);
    const std::string music = FMusic.Folder();
    EXPECT_EXIT(
        {
            if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) std::_Exit(2);
            const TPathImportReport report =
                ImportPaths(FLibrary.Library(), FEngine, FMedia, {music}, {.IncludeSubFolders = true});
            const bool named = report.Unlisted.size() == 1 && report.Unlisted[0].Path == music + "Locked/" &&
                               report.Unlisted[0].Message == "Permission denied";
            std::_Exit(named && report.Imported == 1 && report.Failures.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Stored(), std::vector<std::string>{music + "Open/a.mp3"});
}

// Progress hears of the songs of every path at once, then of each song; a
// stop ends the import before the next song and the summary says how far it
// went.
TEST_F(PathImport, ProgressCountsEveryPathAndAStopEndsBeforeTheNextSong) {
    fs::create_directories(FMusic / "Album");
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) Song(FMusic / "Album" / name, name);
    Song(FMusic / "single.mp3", "Single");
    struct TStopAtSecond : TImportProgress {
        void Found(int Count) override { Total = Count; }
        void Importing(int Done, const std::string& Shown) override {
            Seen.push_back(Shown);
            if (Done == 1) Stop.request_stop();
        }
        int Total = 0;
        std::vector<std::string> Seen;
        std::stop_source Stop;
    } progress;
    const TPathImportReport report =
        ImportPaths(FLibrary.Library(), FEngine, FMedia, {FMusic.Folder() + "single.mp3", FMusic.Folder() + "Album"},
                    {}, &progress, progress.Stop.get_token());
    EXPECT_EQ(progress.Total, 4);
    ASSERT_EQ(progress.Seen.size(), 2u);
    EXPECT_EQ(progress.Seen[0], "single.mp3");  // in the order handed over
    EXPECT_TRUE(report.Stopped);
    EXPECT_EQ(report.Done, 2);
    EXPECT_EQ(ReadSongs().size(), 2u);
    EXPECT_EQ(ImportSummary(report), "Stopped after 2 of 4 files: imported 2 songs.");
}

}  // namespace

}  // namespace orvanta
