/*
 * Runs the folder scan on real files in a temporary music folder and checks the rows it leaves in
 * a temporary library. FolderScan writes songs, calls SelectFolderOK through Scan and counts the
 * calls of the scan's end callback in its own members, so the count can still be read after the
 * scan has thrown. CollectionScan adds a tree of sub-folders and passes options, progress and a
 * stop token. A scan with failed files still imports the good ones and then raises
 * EFolderImportException, which carries the failures and the report.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "import/FolderImport.h"
#include "import/ImportFixture.h"
#include "platform/MediaLength.h"
#include "support/Raises.h"
#include "support/TempDir.h"
#include "tags/ID3Engine.h"

namespace orvanta {

namespace fs = std::filesystem;

namespace {

using ::testing::ThrowsMessage;

// The bare name ".mp3" counts as a song. The comparison has to see whole bytes: \xB3 is the
// character 3 with its high bit set, so code that masks or mangles high bytes would accept
// "a.mp\xB3". A trailing space or line break also disqualifies a name.
TEST(FolderImportTest, Mp3NamesEndInDotMp3InAnyCase) {
    for (const char* name : {"a.mp3", "b.MP3", "c.Mp3", "d.mP3", ".mp3", "x.y.mp3", "song .mp3"})
        EXPECT_TRUE(IsMp3FileName(name)) << name;
    for (const char* name : {"", "mp3", ".mp", "a.mp4", "a_mp3", "a.mp3 ", "a.mp3.txt", "a.mp\xB3", "a.MP3\n"})
        EXPECT_FALSE(IsMp3FileName(name)) << name;
}

// File names are appended straight to this text, so a missing slash would join folder and file,
// and a second one would give the same song another Directory. The root is the edge case: "/" is
// already complete.
TEST(FolderImportTest, DirectoryEndsInOneSlash) {
    EXPECT_EQ(FolderDirectory("/home/me/Music"), "/home/me/Music/");
    EXPECT_EQ(FolderDirectory("/"), "/");
    EXPECT_EQ(FolderDirectory("/media/PLAYER/"), "/media/PLAYER/");
}

// Each test starts with an empty library and an empty music folder, and songs written with Song
// differ only in file name and title.
class FolderScan : public ImportTest {
protected:
    void Song(const std::string& FileName, const std::string& Title) {
        WriteSong(FMusic / FileName, {"Album", "Artist", "Genre", "1", Title}, Frames48k(10));
    }

    // Runs the scan, recording what the songs table held when it ended.
    int Scan(const std::string& Folder) {
        // When the scan throws, Imported is never read, but the callback may already have run;
        // tests of failing scans look at FScanEnded for that reason.
        return SelectFolderOK(FLibrary.Library(), FEngine, FMedia, Folder,
                              [this] {
                                  ++FScanEnded;
                                  FRowsAtEnd = ReadSongs().size();
                              })
            .Imported;
    }

    // ReadSongs gives the rows by id, which is the order of import. Sorting frees the tests from
    // the order in which the system lists a folder.
    std::vector<std::string> ImportedFiles() const {
        std::vector<std::string> names;
        for (const auto& row : ReadSongs()) names.push_back(row.FileName);
        std::sort(names.begin(), names.end());
        return names;
    }

    // A counter and not a flag, so that a callback run twice would fail the tests too.
    int FScanEnded = 0;
    std::size_t FRowsAtEnd = 0;
};

TEST_F(FolderScan, ImportsTheMp3FilesOfOneLevel) {
    Song("a.mp3", "a");
    Song("b.MP3", "b");
    Song("c.Mp3", "c");
    Song(".mp3", "hidden, named just the extension");
    Song(".hidden.mp3", "hidden");
    WriteFile(FMusic / "c.txt", "not a song");
    WriteFile(FMusic / "mp3", "not a song either");
    fs::create_directory(FMusic / "folder.mp3");  // a folder named like a song is skipped
    fs::create_directory(FMusic / "sub");
    WriteSong(FMusic / "sub" / "deep.mp3", {"", "", "", "", "deep"}, Frames48k(10));
    // A link to a song is imported under the link's own name, so a.mp3 is stored twice under two
    // names. The link whose target is absent is passed over without a failure, or Scan would throw
    // here.
    fs::create_symlink(FMusic / "a.mp3", FMusic / "link.mp3");
    fs::create_symlink(FMusic / "gone.mp3", FMusic / "dead.mp3");

    // Six are a.mp3, b.MP3, c.Mp3, .mp3, .hidden.mp3 and link.mp3; the song in "sub" lies a level
    // too deep.
    EXPECT_EQ(Scan(FMusic.Path().string()), 6);
    EXPECT_EQ(ImportedFiles(),
              (std::vector<std::string>{".hidden.mp3", ".mp3", "a.mp3", "b.MP3", "c.Mp3", "link.mp3"}));
    for (const auto& row : ReadSongs()) EXPECT_EQ(row.Directory, FMusic.Folder());
    EXPECT_EQ(FScanEnded, 1);
    EXPECT_EQ(FRowsAtEnd, 6u);  // the refresh comes after the last import
}

// Good and bad files alternate, so a scan that gave up at a bad file would lose a later good one.
TEST_F(FolderScan, BadFilesAreReportedAndTheRestImported) {
    for (const char* name : {"1.mp3", "3.mp3", "5.mp3"}) Song(name, name);
    WriteFile(FMusic / "2.mp3", "damaged: no audio here");
    WriteFile(FMusic / "4.mp3", "");
    if (const auto error = Raised<EFolderImportException>([&] { Scan(FMusic.Path().string()); })) {
        ASSERT_EQ(error->Failures().size(), 2u);
        std::vector<std::string> failed;
        for (const auto& failure : error->Failures()) {
            failed.push_back(failure.FileName);
            // Its reason in a few words, and the whole message below it.
            EXPECT_NE(error->Message().find(failure.FileName + ": " + failure.Reason + "\n  " + failure.Message),
                      std::string::npos)
                << error->Message();
            EXPECT_EQ(failure.Reason, failure.FileName == "4.mp3" ? "the file is empty" : "not an MP3 file");
        }
        // Sorted because the order of the failures is not part of what is tested.
        std::sort(failed.begin(), failed.end());
        EXPECT_EQ(failed, (std::vector<std::string>{"2.mp3", "4.mp3"}));
        // The heading counts the failed files, 2, not the 5 that were tried.
        EXPECT_NE(error->Message().find("2 files of \"" + FMusic.Folder() + "\""), std::string::npos)
            << error->Message();
        EXPECT_NE(error->Message().find("\"" + FMusic.Folder() + "2.mp3\""), std::string::npos) << error->Message();
    }
    EXPECT_EQ(ImportedFiles(), (std::vector<std::string>{"1.mp3", "3.mp3", "5.mp3"}));
    EXPECT_EQ(FScanEnded, 1);  // refreshed, window enabled, dialog hidden as after a clean scan
    // One engine serves every song of the scan, so a failed file must not leave it active for the
    // next.
    EXPECT_FALSE(FEngine.Active());
}

TEST_F(FolderScan, FolderWithoutSongsImportsNothingAndEnds) {
    WriteFile(FMusic / "readme.txt", "no songs");
    EXPECT_EQ(Scan(FMusic.Path().string()), 0);
    EXPECT_EQ(FScanEnded, 1);
    EXPECT_TRUE(ReadSongs().empty());
}

// An empty path is refused before the scan begins, so the end callback does not run. A folder that
// was chosen but cannot be listed does reach the callback, as FolderThatCannotBeListedIsReported
// checks.
TEST_F(FolderScan, NoFolderChosenKeepsTheDialog) {
    Song("a.mp3", "a");
    EXPECT_THAT([&] { Scan(""); }, ThrowsMessage<EFolderImportException>("No folder is chosen."));
    EXPECT_EQ(FScanEnded, 0);
    EXPECT_TRUE(ReadSongs().empty());
}

TEST_F(FolderScan, FolderEndingInSlashGivesOneSeparator) {
    Song("a.mp3", "a");
    EXPECT_EQ(Scan(FMusic.Folder()), 1);
    EXPECT_EQ(ReadSongs().at(0).Directory, FMusic.Folder());
    // Directory and FileName joined with nothing between them must give a path that opens.
    EXPECT_TRUE(fs::exists(ReadSongs().at(0).Directory + ReadSongs().at(0).FileName));
}

TEST_F(FolderScan, FolderThatCannotBeListedIsReported) {
    const std::string gone = FMusic.Folder() + "gone";
    if (const auto error = Raised<EFolderImportException>([&] { Scan(gone); })) {
        EXPECT_NE(error->Message().find("Cannot list the folder \"" + gone + "/\""), std::string::npos)
            << error->Message();
        // No file was tried, so the error belongs to the folder and the list of failures stays
        // empty.
        EXPECT_TRUE(error->Failures().empty());
    }
    EXPECT_EQ(FScanEnded, 1);
}

}  // namespace

namespace {

// A scan whose songs are removed as they are measured: each counts as failed,
// names its file, and the scan goes on to the end.
TEST_F(FolderScan, SongsRemovedDuringTheScanCountAsFailed) {
    Song("a.mp3", "A");
    Song("b.mp3", "B");
    // Wraps the real length service and deletes each song in Close, so measuring succeeds and
    // reading the tag is the step that fails.
    TVanishingAfterLength vanishing(FMedia);
    if (const auto error = Raised<EFolderImportException>(
            [&] { SelectFolderOK(FLibrary.Library(), FEngine, vanishing, FMusic.Folder(), {}); })) {
        ASSERT_EQ(error->Failures().size(), 2u);
        // The exception brings the report with it, so the counts survive the throw.
        EXPECT_EQ(error->Report().Imported, 0);
        for (const auto& failure : error->Failures())
            EXPECT_EQ(failure.Message, "Cannot read the tag of \"" + FMusic.Folder() + failure.FileName +
                                           "\". No such file or directory");
    }
    EXPECT_TRUE(ReadSongs().empty());
}

}  // namespace

namespace {

// A collection as a tree: Artist/Album/song.mp3, a link back up the tree, a
// folder with only sub-folders.
class CollectionScan : public FolderScan {
protected:
    // Five songs in all, one of them directly in the chosen folder. Zappa and Apostrophe hold no
    // songs themselves, so a scan that stopped at folders without songs would miss the one in
    // "bonus".
    void SetUp() override {
        for (const char* folder : {"Abba/Gold", "Abba/Arrival", "Zappa/Apostrophe/bonus"})
            fs::create_directories(FMusic / folder);
        Song("top.mp3", "Top");
        Song("Abba/Gold/01.mp3", "Dancing");
        Song("Abba/Gold/02.mp3", "Waterloo");
        Song("Abba/Arrival/01.mp3", "Money");
        Song("Zappa/Apostrophe/bonus/01.mp3", "Cosmik");
        fs::create_directory_symlink(FMusic.Path(), FMusic / "Abba/loop");  // a link loop
    }

    // Scans FMusic into the fixture's library with an empty end callback; default options mean one
    // level and no skipping.
    TFolderScanReport ScanTree(TFolderScanOptions Options, TImportProgress* Progress = nullptr,
                               const std::stop_token& Stop = {}) {
        return SelectFolderOK(FLibrary.Library(), FEngine, FMedia, FMusic.Path().string(), {}, Options, Progress, Stop);
    }

    // Directory and FileName of every stored song, sorted.
    std::vector<std::string> StoredPaths() const {
        std::vector<std::string> paths;
        for (const auto& row : ReadSongs()) paths.push_back(row.Directory + row.FileName);
        std::sort(paths.begin(), paths.end());
        return paths;
    }
};

TEST_F(CollectionScan, OneLevelByDefaultTheWholeTreeWithSubFolders) {
    EXPECT_EQ(ScanTree({}).Imported, 1);
    EXPECT_EQ(StoredPaths(), std::vector<std::string>{FMusic.Folder() + "top.mp3"});

    // The first scan has already stored top.mp3, and without SkipKnownSongs the second would store
    // it again. A library of its own keeps the two results apart.
    TempLibrary fresh;
    const TFolderScanReport report =
        SelectFolderOK(fresh.Library(), FEngine, FMedia, FMusic.Path().string(), {}, {.IncludeSubFolders = true});
    EXPECT_EQ(report.Found, 5);
    EXPECT_EQ(report.Imported, 5);  // the loop entered nothing twice
    std::vector<std::string> paths;
    // Qualified because the fixture's ReadSongs hides the free function and reads only the
    // fixture's library.
    for (const auto& row : orvanta::ReadSongs(fresh.DatabasePath())) paths.push_back(row.Directory + row.FileName);
    std::sort(paths.begin(), paths.end());
    // Each file's Directory is its own folder.
    EXPECT_EQ(paths, (std::vector<std::string>{
                         FMusic.Folder() + "Abba/Arrival/01.mp3", FMusic.Folder() + "Abba/Gold/01.mp3",
                         FMusic.Folder() + "Abba/Gold/02.mp3", FMusic.Folder() + "Zappa/Apostrophe/bonus/01.mp3",
                         FMusic.Folder() + "top.mp3"}));
}

// The counts build on each other: 5 songs at first, 1 new beside 5 skipped makes 6 rows, and a
// scan without skipping adds all 6 again for 12.
TEST_F(CollectionScan, SkippingKnownSongsImportsOnlyWhatIsNew) {
    EXPECT_EQ(ScanTree({.IncludeSubFolders = true}).Imported, 5);
    Song("Abba/Gold/03.mp3", "SOS");
    const TFolderScanReport again = ScanTree({.IncludeSubFolders = true, .SkipKnownSongs = true});
    EXPECT_EQ(again.Imported, 1);
    EXPECT_EQ(again.Skipped, 5);
    EXPECT_EQ(ReadSongs().size(), 6u);
    // Without the choice, a second import doubles every song, as before.
    EXPECT_EQ(ScanTree({.IncludeSubFolders = true}).Imported, 6);
    EXPECT_EQ(ReadSongs().size(), 12u);
}

TEST_F(CollectionScan, TreeWithoutSongsFindsNone) {
    // A second folder is needed, since SetUp has already filled FMusic with songs.
    TempDir empty;
    fs::create_directories(empty / "a/b");
    WriteFile(empty / "a/cover.jpg", "jpeg");
    const TFolderScanReport report =
        SelectFolderOK(FLibrary.Library(), FEngine, FMedia, empty.Path().string(), {}, {.IncludeSubFolders = true});
    // Finding nothing is a normal result with Found at 0 and raises no exception; the text for the
    // user comes from NoSongFilesText.
    EXPECT_EQ(report.Found, 0);
    EXPECT_EQ(NoSongFilesText(empty.Path().string()),
              "No audio files were found in \"" + empty.Path().string() + "\".");
}

// Progress hears of each song before it is imported; a stop asked for during
// a song ends the scan after that song, which is stored whole.
TEST_F(CollectionScan, ProgressAndAStopBetweenSongs) {
    // Done counts the songs finished before the one announced, so Done == 1 is the second song.
    // The stop is requested before that song is imported, yet it still goes in, because a stop
    // takes effect only between songs.
    struct TStopAtSecond : TImportProgress {
        void Found(int Count) override { Total = Count; }
        void Importing(int Done, const std::string& Shown) override {
            Seen.push_back(std::to_string(Done) + " " + Shown);
            if (Done == 1) Stop.request_stop();
        }
        int Total = 0;
        std::vector<std::string> Seen;
        std::stop_source Stop;
    } progress;
    // The token shares its state with progress.Stop, which is how a request made inside Importing
    // reaches the running scan.
    const TFolderScanReport report = ScanTree({.IncludeSubFolders = true}, &progress, progress.Stop.get_token());
    // The total is that of the whole tree, although only 2 of the 5 songs are imported.
    EXPECT_EQ(progress.Total, 5);
    ASSERT_EQ(progress.Seen.size(), 2u);
    EXPECT_EQ(progress.Seen[0], "0 top.mp3");  // the chosen folder's own files come first
    EXPECT_TRUE(report.Stopped);
    EXPECT_EQ(report.Imported, 2);
    EXPECT_EQ(ReadSongs().size(), 2u);
}

}  // namespace

}  // namespace orvanta
