// The device export from the windows: the Select Drive dialog, the progress
// dialog with its job, Cancel, the close boxes and failures.

#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "platform/MountedVolumes.h"
#include "support/TestMount.h"

namespace orvanta {

namespace fs = std::filesystem;

namespace {

// Walks the export through its dialogs: LoadBtn in the main window opens the drive dialog, its OK
// starts the job and shows the progress dialog, and the main window stays disabled until the job
// ends or is cancelled. The fixture places two songs on disk and in the library before the program
// starts, and a temporary folder plays the device. Results are read from that folder, the progress
// dialog, the recorded error boxes and the outcome text. What a test checks before it waits is the
// state before the job's reports have been shown; everything after depends on WaitForTheJob.
class ExportTest : public ProgramTest {
protected:
    void SetUp() override {
        // Plain text will do as song content, since the export copies the files and the rows are
        // put into the database directly.
        WriteFile(Songs / "one.mp3", "first song");
        WriteFile(Songs / "two.mp3", "second song");
        InsertSongs(Library.DatabasePath(), {{"One", "1", "A", "B", "C", 61, "one.mp3", Songs.Folder()},
                                             {"Two", "2", "A", "B", "C", 62, "two.mp3", Songs.Folder()}});
        // Started last, so the program finds both songs in its library from the beginning.
        Start();
    }

    TForm2& Drives() { return *Forms->Form2; }
    TForm3& Progress() { return *Forms->Form3; }

    // Opens the Select Drive dialog and chooses the player folder in it.
    void ChoosePlayer() {
        Main().LoadBtn->click();
        // The temporary folder is no mounted drive, so the test adds it as an entry with the path
        // as its data. This comes after the dialog has opened, because opening looks for the
        // drives anew, and the new entry is then the last one.
        Drives().ShellComboBox1->addItem("Player", QString::fromStdString(Player.Folder()));
        Drives().ShellComboBox1->setCurrentIndex(Drives().ShellComboBox1->count() - 1);
    }

    bool WaitForTheJob() {
        // The worker's end is not yet the end for the windows: its last report still has to reach
        // the dialog, which clears JobRunning.
        Progress().WaitForJob();
        return WaitUntil([this] { return !Progress().JobRunning(); });
    }

    TempDir Songs;
    TempDir Player;
};

TEST_F(ExportTest, CancelInTheDriveDialogWritesNothing) {
    // The null entry stands for the button and the other for the menu action; both ways in must
    // behave alike.
    for (QAction* open : {static_cast<QAction*>(nullptr), Main().SelectDestenationDisc1}) {
        if (open != nullptr)
            open->trigger();
        else
            Main().LoadBtn->click();
        EXPECT_TRUE(Drives().isVisible());
        EXPECT_FALSE(Main().isEnabled());
        Drives().CancelBtn->click();
        EXPECT_FALSE(Drives().isVisible());
        EXPECT_TRUE(Main().isEnabled());
    }
    Main().LoadBtn->click();
    QTest::keyClick(&Drives(), Qt::Key_Escape);  // as Cancel
    EXPECT_FALSE(Drives().isVisible());
    EXPECT_TRUE(Main().isEnabled());
    Main().LoadBtn->click();
    Drives().close();  // the close box
    EXPECT_FALSE(Drives().isVisible());
    EXPECT_TRUE(Main().isEnabled());
    // One look at the end covers all four ways out tried above: Cancel twice, Escape and the close
    // box.
    EXPECT_TRUE(fs::is_empty(Player.Path()));
}

// Enter presses OK, unless the focus is on another button, which it presses.
TEST_F(ExportTest, EnterPressesOkOrTheButtonThatHasTheFocus) {
    Main().LoadBtn->click();
    Drives().CancelBtn->setFocus();
    QTest::keyClick(Drives().CancelBtn, Qt::Key_Return);
    EXPECT_FALSE(Drives().isVisible());
    EXPECT_TRUE(Main().isEnabled());
    EXPECT_TRUE(fs::is_empty(Player.Path()));

    ChoosePlayer();
    Drives().ShellComboBox1->setFocus();
    QTest::keyClick(Drives().ShellComboBox1, Qt::Key_Return);
    EXPECT_FALSE(Drives().isVisible());
    ASSERT_TRUE(WaitForTheJob());
    EXPECT_TRUE(fs::exists(Player / "Name.bin"));
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
}

TEST_F(ExportTest, ExportWritesTheDeviceFilesAndTheSongsThenGivesTheMainWindowBack) {
    ChoosePlayer();
    Drives().OKBtn->click();
    EXPECT_TRUE(Progress().isVisible());
    EXPECT_FALSE(Drives().isVisible());
    EXPECT_FALSE(Main().isEnabled());
    ASSERT_TRUE(WaitForTheJob());
    EXPECT_FALSE(Progress().isVisible());
    EXPECT_TRUE(Main().isEnabled());
    for (const char* file : {"Genre.bin", "Artist.bin", "Album.bin", "Songs.bin", "Name.bin"})
        EXPECT_TRUE(fs::exists(Player / file)) << file;
    EXPECT_EQ(ReadFile(Player / "two.mp3"), "second song");
    EXPECT_EQ(Progress().ProgressBar1->maximum(), 2);
    EXPECT_EQ(Progress().ProgressBar1->value(), 2);
    EXPECT_EQ(Progress().Label1->text(), "Copying Files: two.mp3 (2 of 2)");
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
    EXPECT_EQ(Main().OutcomePanel->text().toStdString(), "Export complete: 2 songs to " + Player.Path().string() + ".");

    // The next export starts from the bar's design values.
    ChoosePlayer();
    Drives().OKBtn->click();
    EXPECT_EQ(Progress().ProgressBar1->maximum(), 4);
    EXPECT_EQ(Progress().ProgressBar1->value(), 0);
    EXPECT_EQ(Progress().Label1->text(), "");
    ASSERT_TRUE(WaitForTheJob());
}

// With the check box, a second export copies only the song that changed; the
// choice stays for the next export.
TEST_F(ExportTest, CopyOnlyNewAndChangedSongsLeavesUnchangedCopies) {
    ChoosePlayer();
    EXPECT_FALSE(Drives().ChangedOnlyBox->isChecked());
    Drives().OKBtn->click();
    ASSERT_TRUE(WaitForTheJob());
    // The text grows from 11 to 23 bytes, so the song differs from its copy in size and not only
    // in time.
    WriteFile(Songs / "two.mp3", "second song, longer now");
    // A copy written again is a new file; an unchanged one keeps its inode.
    const auto inode = [this] {
        struct stat status {};
        return ::stat((Player / "one.mp3").c_str(), &status) == 0 ? status.st_ino : 0;
    };
    // Taken after the first export and before the second, so it identifies the copy that must
    // survive.
    const auto first_copy = inode();

    ChoosePlayer();
    Drives().ChangedOnlyBox->setChecked(true);
    Drives().OKBtn->click();
    ASSERT_TRUE(WaitForTheJob());
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
    EXPECT_EQ(ReadFile(Player / "two.mp3"), "second song, longer now");
    EXPECT_EQ(inode(), first_copy);
    EXPECT_TRUE(Progress().Label1->text().contains("skipped 1")) << Progress().Label1->text().toStdString();
    // The total still counts both songs; the brackets split it into the changed two.mp3 and the
    // untouched one.mp3.
    EXPECT_EQ(Main().OutcomePanel->text().toStdString(),
              "Export complete: 2 songs to " + Player.Path().string() + " (1 copied, 1 unchanged).");
    Main().LoadBtn->click();
    EXPECT_TRUE(Drives().ChangedOnlyBox->isChecked());
    Drives().CancelBtn->click();
}

TEST_F(ExportTest, TheComputerEntryIsRefusedAndTheDriveDialogStaysOpen) {
    Main().LoadBtn->click();
    // Entry 0 is "Computer", which has no folder behind it, so GetDrive gives an empty text and OK
    // has nowhere to export to.
    Drives().ShellComboBox1->setCurrentIndex(0);
    EXPECT_EQ(Drives().GetDrive(), "");
    Drives().OKBtn->click();
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    EXPECT_TRUE(Drives().isVisible());
    EXPECT_FALSE(Progress().isVisible());
    // The main window stays disabled because the drive dialog is still open for another choice.
    EXPECT_FALSE(Main().isEnabled());
}

TEST_F(ExportTest, AFailureStaysInTheProgressDialogUntilCancel) {
    fs::remove(Songs / "one.mp3");
    ChoosePlayer();
    Drives().OKBtn->click();
    ASSERT_TRUE(WaitForTheJob());
    EXPECT_TRUE(Progress().isVisible());
    EXPECT_FALSE(Main().isEnabled());
    EXPECT_TRUE(Progress().ErrorLabel->isVisible());
    EXPECT_TRUE(Progress().ErrorLabel->text().contains("one.mp3")) << Progress().ErrorLabel->text().toStdString();
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
    // Nothing is left to cancel: the button closes the dialog.
    EXPECT_EQ(Progress().CancelBTN->text(), "Close");
    Progress().CancelBTN->click();
    EXPECT_FALSE(Progress().isVisible());
    EXPECT_TRUE(Main().isEnabled());
}

TEST_F(ExportTest, FileNamesThatLookLikeMarkupAreShownAsTheyAre) {
    InsertSongs(Library.DatabasePath(), {{"A", "", "A", "B", "C", 1, "<b>gone.mp3", Songs.Folder()}});
    ChoosePlayer();
    Drives().OKBtn->click();
    ASSERT_TRUE(WaitForTheJob());
    EXPECT_EQ(Progress().Label1->text(), "Copying Files: <b>gone.mp3 (1 of 3)");
    EXPECT_TRUE(ShowsItsTextPlainly(*Progress().Label1));
    ASSERT_TRUE(Progress().ErrorLabel->text().contains("<b>gone.mp3")) << Progress().ErrorLabel->text().toStdString();
    EXPECT_TRUE(ShowsItsTextPlainly(*Progress().ErrorLabel));
    Progress().CancelBTN->click();
}

TEST_F(ExportTest, AFailureAfterTheCloseBoxIsShownInAnErrorBoxAndGivesTheMainWindowBack) {
    fs::remove(Songs / "one.mp3");
    ChoosePlayer();
    Drives().OKBtn->click();
    Progress().close();  // before any report of the job has been shown
    EXPECT_FALSE(Progress().isVisible());
    // Closing only hides the dialog: the job goes on, and the main window is given back when it
    // ends.
    EXPECT_FALSE(Main().isEnabled());
    ASSERT_TRUE(WaitForTheJob());
    EXPECT_TRUE(Main().isEnabled());
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    EXPECT_TRUE(ErrorBoxes.Boxes()[0].Text.contains("one.mp3"));
}

TEST_F(ExportTest, TheCloseBoxWhileTheJobRunsOnlyHidesTheDialog) {
    ChoosePlayer();
    Drives().OKBtn->click();
    Progress().close();
    EXPECT_FALSE(Main().isEnabled());
    ASSERT_TRUE(WaitForTheJob());
    EXPECT_TRUE(Main().isEnabled());
    // The device files are complete, so closing the dialog did not stop the export as Cancel
    // would.
    EXPECT_TRUE(fs::exists(Player / "Name.bin"));
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
}

TEST_F(ExportTest, CancelAndEscapeStopTheJobAndGiveTheMainWindowBack) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        ChoosePlayer();
        Drives().OKBtn->click();
        if (escape)
            QTest::keyClick(&Progress(), Qt::Key_Escape);
        else
            Progress().CancelBTN->click();
        EXPECT_FALSE(Progress().isVisible());
        EXPECT_TRUE(Main().isEnabled());
        Progress().WaitForJob();
        WaitUntil([] { return false; }, std::chrono::milliseconds(50));  // whatever it still reports
        EXPECT_FALSE(Progress().isVisible());
        EXPECT_TRUE(Main().isEnabled());
        EXPECT_TRUE(ErrorBoxes.Boxes().empty());
        // What the player holds now, as far as the job came before it saw the
        // stop (a Cancel after its last check point lets it complete).
        ASSERT_TRUE(WaitUntil([this] { return !Main().OutcomePanel->text().startsWith("Stopping"); }));
        const std::string player = Player.Path().string();
        const std::string earlier = ": the player still lists the songs of its last complete export.";
        EXPECT_THAT(Main().OutcomePanel->text().toStdString(),
                    ::testing::AnyOf("Export to " + player + " stopped: the player is as it was.",
                                     "Export to " + player + " stopped after 1 of 2 songs" + earlier,
                                     "Export to " + player + " stopped after 2 of 2 songs" + earlier,
                                     "Export complete: 2 songs to " + player + "."));
    }
}

// A player mounted where the desktop mounts them (a tmpfs under /media).
TEST_F(ExportTest, TheListOffersMountedPlayersAfterTheComputerAndKeepsTheChoice) {
    // The dialog is opened once before the player exists, so that a list filled only at the first
    // opening would miss it.
    Main().LoadBtn->click();
    Drives().CancelBtn->click();
    const TestMount player("/media", "PLAYER");
    ASSERT_TRUE(player.Mounted());
    // Mounted while the dialog was closed: there at its next opening.
    Main().LoadBtn->click();
    QComboBox& drives = *Drives().ShellComboBox1;
    EXPECT_EQ(drives.itemText(0), "Computer");
    const int entry = drives.findData(QString::fromStdString(player.RootFolder()));
    // findData gives -1 for a missing entry and 0 is "Computer", so a real drive has to be above
    // 0.
    ASSERT_GT(entry, 0);
    EXPECT_EQ(drives.itemText(entry).trimmed(),
              QString::fromStdString("PLAYER \u2014 " + player.Path().string() + " (4.2 MB free)"));
    // Starts after "Computer" and makes sure that no mount under /proc is offered as a player.
    for (int i = 1; i < drives.count(); ++i)
        EXPECT_FALSE(drives.itemData(i).toString().startsWith("/proc")) << drives.itemText(i).toStdString();
    drives.setCurrentIndex(entry);
    Drives().CancelBtn->click();
    Main().LoadBtn->click();
    // Cancel gives up the export but not the choice: the same entry is current when the dialog
    // opens again.
    EXPECT_EQ(drives.currentIndex(), entry);
    EXPECT_EQ(Drives().GetDrive(), player.RootFolder());
    Drives().CancelBtn->click();
}

// The label is as high as its font needs, and a name too long for it keeps
// the whole text (shown shortened in its middle, whole in the tool tip).
TEST_F(ExportTest, TheProgressLabelShowsItsWholeText) {
    const std::string long_name = "gypsy_jazz_quality_" + std::string(120, 'q') + "_jjj.mp3";
    InsertSongs(Library.DatabasePath(), {{"A", "", "A", "B", "C", 1, long_name, Songs.Folder()}});
    ChoosePlayer();
    Drives().OKBtn->click();
    ASSERT_TRUE(WaitForTheJob());  // fails on the missing file, the label still on it
    QLabel& label = *Progress().Label1;
    EXPECT_EQ(label.text().toStdString(), "Copying Files: " + long_name + " (1 of 3)");
    EXPECT_EQ(label.toolTip(), label.text());
    EXPECT_GE(label.contentsRect().height(), label.fontMetrics().height());
    EXPECT_LE(label.geometry().right(), Progress().width());
    EXPECT_EQ(Main().OutcomePanel->text().toStdString(), "Export to " + Player.Path().string() + " failed.");
    Progress().CancelBTN->click();
}

// The place of the song under way among the songs, its numbers grouped as
// the locale groups them.
TEST_F(ExportTest, TheProgressCountsTheSongsAsTheLocaleWritesNumbers) {
    std::vector<TSongRecord> songs;
    for (int i = 0; i < 1200; ++i) {
        const std::string name = "song" + std::to_string(1000 + i) + ".mp3";
        WriteFile(Songs / name, "x");
        songs.push_back({"Song " + std::to_string(1000 + i), "", "A", "B", "C", 1, name, Songs.Folder()});
    }
    InsertSongs(Library.DatabasePath(), songs);
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ChoosePlayer();
    Drives().OKBtn->click();
    const bool ended = WaitForTheJob();
    Main().RefreshKeepingChoice();
    const QString count = Main().SongCountPanel->text();
    QLocale::setDefault(before);
    ASSERT_TRUE(ended);
    EXPECT_EQ(Progress().Label1->text(), "Copying Files: two.mp3 (1,202 of 1,202)");
    EXPECT_EQ(Main().OutcomePanel->text().toStdString(),
              "Export complete: 1,202 songs to " + Player.Path().string() + ".");
    EXPECT_EQ(count, "1,202 songs");
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
}

// Stopped between two songs, the job leaves the player's earlier index files
// and the copies it made, and the outcome says so.
TEST_F(ExportTest, AStoppedExportSaysWhatThePlayerHoldsNow) {
    // The second song by title is a pipe: its copy waits for a writer, the
    // job with it.
    ASSERT_EQ(::mkfifo((Songs / "slow.mp3").c_str(), 0600), 0);
    InsertSongs(Library.DatabasePath(), {{"Other", "", "A", "B", "C", 1, "slow.mp3", Songs.Folder()}});
    ChoosePlayer();
    Drives().OKBtn->click();
    ASSERT_TRUE(WaitUntil([this] { return Progress().Label1->text().startsWith("Copying Files: slow.mp3"); }));
    Progress().CancelBTN->click();
    EXPECT_EQ(Main().OutcomePanel->text().toStdString(), "Stopping the export to " + Player.Path().string() + "...");
    WriteFile(Songs / "slow.mp3", "at last");  // the copy under way ends, then the job
    ASSERT_TRUE(WaitUntil([this] { return !Main().OutcomePanel->text().startsWith("Stopping"); }));
    EXPECT_EQ(Main().OutcomePanel->text().toStdString(),
              "Export to " + Player.Path().string() +
                  " stopped after 2 of 3 songs: the player still lists the songs of its last complete export.");
    EXPECT_EQ(ReadFile(Player / "slow.mp3"), "at last");
    EXPECT_FALSE(fs::exists(Player / "Songs.bin"));
}

// The first of the user's own volumes is chosen, not the computer; a
// read-only one is there, greyed, and cannot be chosen.
TEST_F(ExportTest, TheFirstUserVolumeIsChosenAndAReadOnlyOneIsGreyed) {
    const TestMount player("/media", "PLAYER");
    const TestMount locked("/media", "LOCKED", "4m", MS_RDONLY);
    if (!player.Mounted() || !locked.Mounted()) GTEST_SKIP() << "mounting needs root";
    Main().LoadBtn->click();
    QComboBox& drives = *Drives().ShellComboBox1;
    EXPECT_GT(drives.currentIndex(), 0);
    EXPECT_TRUE(IsUserMountPlace(Drives().GetDrive())) << Drives().GetDrive();
    const int read_only = drives.findData(QString::fromStdString(locked.RootFolder()));
    ASSERT_GT(read_only, 0);
    EXPECT_TRUE(drives.itemText(read_only).endsWith("(read-only)")) << drives.itemText(read_only).toStdString();
    const auto* entries = qobject_cast<QStandardItemModel*>(drives.model());
    ASSERT_NE(entries, nullptr);
    EXPECT_FALSE(entries->item(read_only)->isEnabled());
    EXPECT_TRUE(entries->item(drives.findData(QString::fromStdString(player.RootFolder())))->isEnabled());
    Drives().CancelBtn->click();
}

// Other Folder picks any folder, which is then offered as the volumes are.
TEST_F(ExportTest, OtherFolderChoosesAnyFolder) {
    Main().LoadBtn->click();
    Drives().OtherFolderBtn->click();
    ASSERT_NE(Drives().FolderDialog, nullptr);
    QFileDialog& folders = *Drives().FolderDialog;
    EXPECT_TRUE(folders.isVisible());
    folders.setDirectory(QString::fromStdString(Player.Path().parent_path().string()));
    folders.selectFile(QString::fromStdString(Player.Path().string()));
    QMetaObject::invokeMethod(&folders, "accept");  // as Choose does
    EXPECT_EQ(Drives().GetDrive(), Player.Folder());
    EXPECT_TRUE(Drives().isVisible());
    Drives().OKBtn->click();
    ASSERT_TRUE(WaitForTheJob());
    EXPECT_TRUE(fs::exists(Player / "Name.bin"));
    Main().LoadBtn->click();
    EXPECT_EQ(Drives().GetDrive(), Player.Folder());  // offered again, and still chosen
    Drives().CancelBtn->click();
}

// The closed list shows the chosen entry whole, not in the width that the
// dialog's other controls leave it ("PLAYER — /media/n").
TEST_F(ExportTest, TheListShowsTheChosenEntryWhole) {
    Main().LoadBtn->click();
    const fs::path folder = Player / "a folder with a name long enough to be cut";
    fs::create_directories(folder);
    Drives().ChooseFolder(QString::fromStdString(folder.string()));
    QComboBox& list = *Drives().ShellComboBox1;
    const int caption = list.fontMetrics().horizontalAdvance(list.currentText());
    EXPECT_GE(list.width(), std::min(caption, list.maximumWidth() - 40));
    Drives().CancelBtn->click();
}

}  // namespace

}  // namespace orvanta
