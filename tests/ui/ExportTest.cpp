// The device export from the windows: the Select Drive dialog, the progress
// dialog with its job, Cancel, the close boxes and failures.

#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "support/TestMount.h"

namespace orvanta {

namespace fs = std::filesystem;

namespace {

class ExportTest : public ProgramTest {
protected:
    void SetUp() override {
        WriteFile(Songs / "one.mp3", "first song");
        WriteFile(Songs / "two.mp3", "second song");
        InsertSongs(Library.DatabasePath(), {{"One", "1", "A", "B", "C", 61, "one.mp3", Songs.Folder()},
                                             {"Two", "2", "A", "B", "C", 62, "two.mp3", Songs.Folder()}});
        Start();
    }

    TForm2& Drives() { return *Forms->Form2; }
    TForm3& Progress() { return *Forms->Form3; }

    // Opens the Select Drive dialog and chooses the player folder in it.
    void ChoosePlayer() {
        Main().LoadBtn->click();
        Drives().ShellComboBox1->addItem("Player", QString::fromStdString(Player.Folder()));
        Drives().ShellComboBox1->setCurrentIndex(Drives().ShellComboBox1->count() - 1);
    }

    bool WaitForTheJob() {
        Progress().WaitForJob();
        return WaitUntil([this] { return !Progress().JobRunning(); });
    }

    TempDir Songs;
    TempDir Player;
};

TEST_F(ExportTest, CancelInTheDriveDialogWritesNothing) {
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
    EXPECT_TRUE(fs::is_empty(Player.Path()));
}

TEST_F(ExportTest, EnterPressesAButtonOnlyWhileItHasTheFocus) {
    Main().LoadBtn->click();
    Drives().ShellComboBox1->setFocus();
    QTest::keyClick(Drives().ShellComboBox1, Qt::Key_Return);
    QTest::keyClick(Drives().ShellComboBox1, Qt::Key_Enter);
    EXPECT_TRUE(Drives().isVisible());
    EXPECT_FALSE(Main().isEnabled());
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());

    Drives().CancelBtn->setFocus();
    QTest::keyClick(Drives().CancelBtn, Qt::Key_Return);
    EXPECT_FALSE(Drives().isVisible());
    EXPECT_TRUE(Main().isEnabled());
    EXPECT_TRUE(fs::is_empty(Player.Path()));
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
    EXPECT_EQ(Progress().Label1->text(), "Copying Files: two.mp3");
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
    WriteFile(Songs / "two.mp3", "second song, longer now");
    // A copy written again is a new file; an unchanged one keeps its inode.
    const auto inode = [this] {
        struct stat status {};
        return ::stat((Player / "one.mp3").c_str(), &status) == 0 ? status.st_ino : 0;
    };
    const auto first_copy = inode();

    ChoosePlayer();
    Drives().ChangedOnlyBox->setChecked(true);
    Drives().OKBtn->click();
    ASSERT_TRUE(WaitForTheJob());
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
    EXPECT_EQ(ReadFile(Player / "two.mp3"), "second song, longer now");
    EXPECT_EQ(inode(), first_copy);
    EXPECT_TRUE(Progress().Label1->text().contains("skipped 1")) << Progress().Label1->text().toStdString();
    EXPECT_EQ(Main().OutcomePanel->text().toStdString(),
              "Export complete: 2 songs to " + Player.Path().string() + " (1 copied, 1 unchanged).");
    Main().LoadBtn->click();
    EXPECT_TRUE(Drives().ChangedOnlyBox->isChecked());
    Drives().CancelBtn->click();
}

TEST_F(ExportTest, TheComputerEntryIsRefusedAndTheDriveDialogStaysOpen) {
    Main().LoadBtn->click();
    Drives().ShellComboBox1->setCurrentIndex(0);
    EXPECT_EQ(Drives().GetDrive(), "");
    Drives().OKBtn->click();
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    EXPECT_TRUE(Drives().isVisible());
    EXPECT_FALSE(Progress().isVisible());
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
    Progress().CancelBTN->click();
    EXPECT_FALSE(Progress().isVisible());
    EXPECT_TRUE(Main().isEnabled());
}

TEST_F(ExportTest, FileNamesThatLookLikeMarkupAreShownAsTheyAre) {
    InsertSongs(Library.DatabasePath(), {{"A", "", "A", "B", "C", 1, "<b>gone.mp3", Songs.Folder()}});
    ChoosePlayer();
    Drives().OKBtn->click();
    ASSERT_TRUE(WaitForTheJob());
    EXPECT_EQ(Progress().Label1->text(), "Copying Files: <b>gone.mp3");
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
        EXPECT_EQ(Main().OutcomePanel->text().toStdString(), "Export to " + Player.Path().string() + " stopped.");
    }
}

// A player mounted where the desktop mounts them (a tmpfs under /media).
TEST_F(ExportTest, TheListOffersMountedPlayersAfterTheComputerAndKeepsTheChoice) {
    Main().LoadBtn->click();
    Drives().CancelBtn->click();
    const TestMount player("/media", "PLAYER");
    ASSERT_TRUE(player.Mounted());
    // Mounted while the dialog was closed: there at its next opening.
    Main().LoadBtn->click();
    QComboBox& drives = *Drives().ShellComboBox1;
    EXPECT_EQ(drives.itemText(0), "Computer");
    const int entry = drives.findData(QString::fromStdString(player.RootFolder()));
    ASSERT_GT(entry, 0);
    EXPECT_EQ(drives.itemText(entry).trimmed(),
              QString::fromStdString("PLAYER \u2014 " + player.Path().string() + " (4.2 MB free)"));
    for (int i = 1; i < drives.count(); ++i)
        EXPECT_FALSE(drives.itemData(i).toString().startsWith("/proc")) << drives.itemText(i).toStdString();
    drives.setCurrentIndex(entry);
    Drives().CancelBtn->click();
    Main().LoadBtn->click();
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
    EXPECT_EQ(label.text().toStdString(), "Copying Files: " + long_name);
    EXPECT_EQ(label.toolTip(), label.text());
    EXPECT_GE(label.contentsRect().height(), label.fontMetrics().height());
    EXPECT_LE(label.geometry().right(), Progress().width());
    EXPECT_EQ(Main().OutcomePanel->text().toStdString(), "Export to " + Player.Path().string() + " failed.");
    Progress().CancelBTN->click();
}

}  // namespace

}  // namespace orvanta
