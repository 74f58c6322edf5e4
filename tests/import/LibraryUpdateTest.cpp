// Reading changed files again: another program rewrote a tag, a file was cut
// short, a file is gone.

#include <gtest/gtest.h>

#include <filesystem>

#include "database/sqlite3dll.h"
#include "import/ImportFixture.h"
#include "import/LibraryUpdate.h"
#include "import/SongImport.h"
#include "support/Id3Fixtures.h"

namespace orvanta {

namespace {

TEST_F(ImportTest, UpdateFromFilesFollowsWhatTheFilesHoldNow) {
    WriteSong(FMusic / "retagged.mp3", {"Gold", "Abba", "Pop", "1", "Old title"}, Frames48k(2500));
    WriteSong(FMusic / "cut.mp3", {"Gold", "Abba", "Pop", "2", "Cut"}, Frames48k(2500));
    WriteSong(FMusic / "gone.mp3", {"Lost", "Lost", "Lost", "3", "Gone"}, Frames48k(10));
    WriteSong(FMusic / "same.mp3", {"Gold", "Abba", "Pop", "04", "Same"}, Frames48k(10));
    for (const char* name : {"retagged.mp3", "cut.mp3", "gone.mp3", "same.mp3"})
        Addsong(FLibrary.Library(), FEngine, FMedia, name, FMusic.Folder());

    // Another tagger rewrites one file, a download is cut short, a file goes.
    WriteSong(FMusic / "retagged.mp3", {"Gold", "ABBA", "Pop", "1", "New title"}, Frames48k(2500));
    WriteSong(FMusic / "cut.mp3", {"Gold", "Abba", "Pop", "2", "Cut"}, Frames48k(1250));
    std::filesystem::remove(FMusic / "gone.mp3");

    const TUpdateReport report = UpdateFromFiles(FLibrary.Library(), FEngine, FMedia);
    EXPECT_EQ(report.Checked, 3);
    EXPECT_TRUE(report.Failures.empty());
    EXPECT_EQ(report.Missing, std::vector<std::string>{FMusic.Folder() + "gone.mp3"});
    ASSERT_EQ(report.Updated.size(), 2u);  // "04" stays the stored track 4: no change
    EXPECT_EQ(report.Updated[0].Path, FMusic.Folder() + "retagged.mp3");
    ASSERT_EQ(report.Updated[0].Changes.size(), 2u);
    EXPECT_EQ(report.Updated[0].Changes[0].Field, "title");
    EXPECT_EQ(report.Updated[0].Changes[0].New, "New title");
    EXPECT_EQ(report.Updated[0].Changes[1].Field, "artist");
    EXPECT_EQ(report.Updated[1].Path, FMusic.Folder() + "cut.mp3");
    ASSERT_EQ(report.Updated[1].Changes.size(), 1u);
    EXPECT_EQ(report.Updated[1].Changes[0].Field, "length");
    EXPECT_EQ(report.Updated[1].Changes[0].Old, "60");
    EXPECT_EQ(report.Updated[1].Changes[0].New, "30");
    const TJobReport text = UpdateJobReport(report);
    EXPECT_EQ(text.Summary, "Checked 3 songs: 2 updated, 1 missing, 0 failed.");
    EXPECT_EQ(text.Details, std::vector<std::string>{FMusic.Folder() + "gone.mp3 \u2014 the file is gone"});

    const auto songs = ReadSongs();
    ASSERT_EQ(songs.size(), 4u);  // the missing song stays until it is removed
    EXPECT_EQ(songs[0].Name, "New title");
    EXPECT_EQ(songs[1].Length, 30);
    // The case-changed artist is a row of its own; no name is left unused.
    EXPECT_EQ(ReadNames("Artist"), (std::vector<NameRow>{{1, "Abba"}, {2, "Lost"}, {3, "ABBA"}}));
}

// A song imported before titles came from file names, or whose tag lost its
// title since, is named after its file, as an import names it now.
TEST_F(ImportTest, UpdateFromFilesNamesASongWithoutTitleAfterItsFile) {
    WriteSong(FMusic / "Track 01.mp3", {"Gold", "Abba", "Pop", "1", "Was titled"}, Frames48k(10));
    Addsong(FLibrary.Library(), FEngine, FMedia, "Track 01.mp3", FMusic.Folder());
    WriteSong(FMusic / "Track 01.mp3", {"Gold", "Abba", "Pop", "1", ""}, Frames48k(10));

    const TUpdateReport report = UpdateFromFiles(FLibrary.Library(), FEngine, FMedia);
    ASSERT_EQ(report.Updated.size(), 1u);
    ASSERT_EQ(report.Updated[0].Changes.size(), 1u);
    EXPECT_EQ(report.Updated[0].Changes[0].New, "Track 01");
    EXPECT_EQ(ReadSongs().at(0).Name, "Track 01");
    EXPECT_TRUE(UpdateFromFiles(FLibrary.Library(), FEngine, FMedia).Updated.empty());  // and it stays so
}

TEST_F(ImportTest, UpdateFromFilesNamesGenreNumbers) {
    // A library made when a bare genre number stayed a number.
    WriteSong(FMusic / "pop.mp3", {"Gold", "Abba", "13", "1", "Waterloo"}, Frames48k(10));
    Addsong(FLibrary.Library(), FEngine, FMedia, "pop.mp3", FMusic.Folder());
    TSqliteDatabase(FLibrary.DatabasePath()).RunStatement("UPDATE Genre SET Name = '13'");

    const TUpdateReport report = UpdateFromFiles(FLibrary.Library(), FEngine, FMedia);
    ASSERT_EQ(report.Updated.size(), 1u);
    ASSERT_EQ(report.Updated[0].Changes.size(), 1u);
    EXPECT_EQ(report.Updated[0].Changes[0].Field, "genre");
    EXPECT_EQ(report.Updated[0].Changes[0].Old, "13");
    EXPECT_EQ(report.Updated[0].Changes[0].New, "Pop");
    EXPECT_EQ(ReadNames("Genre"), (std::vector<NameRow>{{2, "Pop"}}));
}

TEST_F(ImportTest, UpdateFromFilesBringsTheQuestionMarksOfEarlierLibrariesToLatinLetters) {
    // A library made when every character beyond Latin-1 became "?".
    Mp3Recipe recipe = Frames48k(10);
    recipe.Before = Id3v2Tag(3, {Frame(3, "TIT2", Utf8Payload("Ωmega 東京 ✓")), TextFrame(3, "TPE1", "Abba")});
    WriteMp3(FMusic / "greek.mp3", recipe);
    WriteSong(FMusic / "plain.mp3", {"Gold", "Abba", "Pop", "1", "Why?"}, Frames48k(10));
    for (const char* name : {"greek.mp3", "plain.mp3"})
        Addsong(FLibrary.Library(), FEngine, FMedia, name, FMusic.Folder());
    TSqliteDatabase(FLibrary.DatabasePath())
        .RunStatement("UPDATE Songs SET Name = '?mega ?? ?' WHERE Name = 'Omega Dongjing ?'");

    const TUpdateReport report = UpdateFromFiles(FLibrary.Library(), FEngine, FMedia);
    ASSERT_EQ(report.Updated.size(), 1u);
    EXPECT_EQ(report.Respelled, 1);
    EXPECT_EQ(report.Updated[0].Changes[0].Old, "?mega ?? ?");
    EXPECT_EQ(report.Updated[0].Changes[0].New, "Omega Dongjing ?");
    EXPECT_EQ(UpdateSummary(report),
              "Checked 2 songs: 1 updated, 0 missing, 0 failed. 1 song had \"?\" in place of letters beyond Latin-1 "
              "and now has them in Latin letters.");
    EXPECT_EQ(ReadSongs()[1].Name, "Why?");  // a text that is Latin-1 stays as it was
}

}  // namespace

}  // namespace orvanta
