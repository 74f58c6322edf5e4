// A library that cannot be written, from the window: one error box that
// says what is wrong and what was done, the database's own message behind
// its "Show Details...", the progress dialog gone and the window usable, and
// no report of the same failure file by file.

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "database/LibrarySchema.h"
#include "support/LibraryConditions.h"
#include "support/SmallVolume.h"
#include "ui/SongJobForm.h"
#include "ui/SortListViews.h"

namespace orvanta {

namespace fs = std::filesystem;

namespace {

TEST(LibraryFailureInTheWindow, AnImportOntoADiskThatFillsStopsWithOneErrorBox) {
    SmallVolume volume("320k");
    // Without the right to mount a disk the test is skipped, not failed, so a run without root
    // says nothing about a full disk.
    if (!volume.Mounted()) GTEST_SKIP() << "needs root to mount a small disk";
    const std::string library = (volume / "Database.db").string();
    EnsureLibraryDatabase(library);
    // The songs lie outside the small volume, so only the library's own growth fills it. Each song
    // has its own artist, album and genre, so none can share these texts with another.
    TempDir music;
    constexpr int kSongs = 60;
    for (int i = 0; i < kSongs; ++i) {
        const std::string name = std::to_string(i);
        WriteSong(music / ("s" + name + ".mp3"), "Song " + name, "Artist " + name, "Album " + name, "Genre " + name);
    }
    // Declared before the program starts, so that it also sees a box shown during the start, and
    // destroyed after the forms, as locals go in reverse order.
    TErrorBoxWatcher boxes;
    const std::unique_ptr<TForms> forms = StartProgram(TLibraryLocation::AtPath(library));
    TMainForm& main = *forms->MainForm;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    main.ImportPaths({music.Path().string()});
    ASSERT_TRUE(WaitUntil([&] { return !forms->SongJobs->JobRunning() && !boxes.Boxes().empty(); }));
    ASSERT_EQ(boxes.Boxes().size(), 1u);  // no report of failed files after it
    const TErrorBox& box = boxes.Boxes().front();
    // How many songs fit is not fixed, so the number is read from the library and the expected
    // texts are built from it: with 45 added, the box must speak of 45 songs and "the other 15".
    // The two bounds make sure the disk filled partway; at 0 or 60 the test would not show a stop
    // in the middle.
    const std::size_t added = ReadSongs(library).size();
    ASSERT_GT(added, 0u);
    ASSERT_LT(added, static_cast<std::size_t>(kSongs));
    EXPECT_EQ(box.Icon, QMessageBox::Critical);
    EXPECT_THAT(box.Text.toStdString(),
                ::testing::StartsWith("The disk that holds the library is full (\"" + library + "\", "));
    EXPECT_THAT(box.Text.toStdString(),
                ::testing::EndsWith(std::to_string(added) + " songs were added before it filled; the other " +
                                    std::to_string(kSongs - added) + " were not. The library is intact."));
    // The database's own message, its line ends as the box shows them.
    EXPECT_THAT(box.Details.toStdString(), ::testing::StartsWith("Error: database or disk is full\n\n"));

    EXPECT_FALSE(forms->SongJobs->isVisible());
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(main.ChangesAllowed());
    EXPECT_EQ(main.OutcomePanel->text().toStdString(), "Imported " + std::to_string(added) + " songs, " +
                                                           std::to_string(kSongs - added) +
                                                           " not imported: the library's disk is full.");
    EXPECT_EQ(ColumnTexts(*main.SongList, 0).size(), added);  // the songs added are shown
}

class BusyLibraryTest : public ProgramTest {
protected:
    void SetUp() override {
        // The songs are stored before the program starts, so the window lists them from its first
        // view and the test needs no import.
        InsertSongs(Library.DatabasePath(), {{"Angel", "1", "Gold", "Abba", "Pop", 100, "a.mp3", "/music/"},
                                             {"Bang", "2", "Gold", "Abba", "Pop", 100, "b.mp3", "/music/"}});
        Start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
    }

    // As a member it exists before SetUp starts the program and lasts until the fixture is
    // destroyed, so it spans the whole test.
    TShortBusyWait FWait{100};
};

TEST_F(BusyLibraryTest, RemovalThatFindsTheLibraryHeldSaysSoOnce) {
    const std::vector<TStoredSong> before = ReadSongs(Library.DatabasePath());
    // Held until the test ends, so the checks below run while the library is still in use. The
    // songs are read once before it for comparison.
    const TLibraryHold hold(Library.DatabasePath());
    Main().SongList->selectAll();
    // The answer is set before the trigger, because the question appears and is answered within
    // that call.
    ErrorBoxes.Answer(QMessageBox::Yes);
    Main().Remove1->trigger();

    ASSERT_EQ(ErrorBoxes.Boxes().size(), 2u);  // the question, then the failure
    const TErrorBox& box = ErrorBoxes.Boxes().back();
    EXPECT_EQ(box.Icon, QMessageBox::Critical);
    EXPECT_EQ(box.Text.toStdString(), "The library \"" + Library.DatabasePath() +
                                          "\" is in use by another program. No song was removed. Try again when it "
                                          "has finished.");
    // The statement named is the one that opens the transaction: the removal failed before it
    // deleted anything, which is why the box can say that no song was removed and both rows
    // remain.
    EXPECT_EQ(box.Details.toStdString(), "Error: database is locked\n\nBEGIN IMMEDIATE");
    EXPECT_EQ(ReadSongs(Library.DatabasePath()).size(), before.size());
    EXPECT_EQ(ColumnTexts(*Main().SongList, 0).size(), 2u);
    EXPECT_TRUE(Main().ChangesAllowed());
}

}  // namespace

}  // namespace orvanta
