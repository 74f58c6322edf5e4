// The device export from the windows: the Select Drive dialog, the progress
// dialog with its job, Cancel, the close boxes and failures.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>

#include "WindowTesting.h"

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
    QTest::keyClick(&Drives(), Qt::Key_Escape);  // presses neither button
    EXPECT_TRUE(Drives().isVisible());
    EXPECT_FALSE(Main().isEnabled());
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

    // The next export starts from the bar's design values.
    ChoosePlayer();
    Drives().OKBtn->click();
    EXPECT_EQ(Progress().ProgressBar1->maximum(), 4);
    EXPECT_EQ(Progress().ProgressBar1->value(), 0);
    EXPECT_EQ(Progress().Label1->text(), "");
    ASSERT_TRUE(WaitForTheJob());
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

TEST_F(ExportTest, CancelStopsTheJobAndGivesTheMainWindowBack) {
    ChoosePlayer();
    Drives().OKBtn->click();
    Progress().CancelBTN->click();
    EXPECT_FALSE(Progress().isVisible());
    EXPECT_TRUE(Main().isEnabled());
    Progress().WaitForJob();
    WaitUntil([] { return false; }, std::chrono::milliseconds(50));  // whatever it still reports
    EXPECT_FALSE(Progress().isVisible());
    EXPECT_TRUE(Main().isEnabled());
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
}

TEST_F(ExportTest, TheDriveChosenLastTimeIsStillChosen) {
    const QString root = QStorageInfo::root().rootPath();
    Main().LoadBtn->click();
    const int entry = Drives().ShellComboBox1->findData(root.endsWith('/') ? root : root + '/');
    ASSERT_GT(entry, 0);
    Drives().ShellComboBox1->setCurrentIndex(entry);
    Drives().CancelBtn->click();
    Main().LoadBtn->click();
    EXPECT_EQ(Drives().ShellComboBox1->currentIndex(), entry);
    EXPECT_EQ(Drives().GetDrive(), "/");
}

}  // namespace
