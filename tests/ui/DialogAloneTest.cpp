// The export's two dialogs built on their own, without the main window: a
// window of the test's is the one they work for, and what they hand back to
// it (that it may take input again, how the export went) is all they know of
// it.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "ui/DialogOwner.h"
#include "ui/DriveSelect.h"
#include "ui/ProgressForm.h"

namespace orvanta {

namespace fs = std::filesystem;

namespace {

class TRecordingOwner : public IDialogOwner {
public:
    QWidget& OwnerWindow() override { return Window; }
    void EndBusy() override { ++EndBusyCalls; }
    void ShowOutcome(const std::string& Text) override { Outcomes.push_back(Text); }

    QWidget Window;
    int EndBusyCalls = 0;
    std::vector<std::string> Outcomes;
};

TEST(DialogAlone, SelectDriveStartsTheExportInItsProgressDialogAndBothReportToTheirOwner) {
    TErrorBoxWatcher error_boxes;
    TempLibrary library;
    TempDir songs;
    TempDir player;
    WriteFile(songs / "one.mp3", "first song");
    WriteFile(songs / "two.mp3", "second song");
    InsertSongs(library.DatabasePath(), {{"One", "1", "A", "B", "C", 61, "one.mp3", songs.Folder()},
                                         {"Two", "2", "A", "B", "C", 62, "two.mp3", songs.Folder()}});
    TRecordingOwner owner;
    owner.Window.show();
    TForm2 drives(owner);
    TForm3 progress(owner, library.Library());
    drives.SetProgressDialog(&progress);

    drives.ShowAbove();
    drives.CancelBtn->click();
    EXPECT_FALSE(drives.isVisible());
    EXPECT_EQ(owner.EndBusyCalls, 1);
    EXPECT_TRUE(fs::is_empty(player.Path()));

    drives.ShowAbove();
    drives.ShellComboBox1->addItem("Player", QString::fromStdString(player.Folder()));
    drives.ShellComboBox1->setCurrentIndex(drives.ShellComboBox1->count() - 1);
    drives.OKBtn->click();
    EXPECT_FALSE(drives.isVisible());
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(owner.EndBusyCalls, 1);  // the owner stays busy while the job runs
    progress.WaitForJob();
    ASSERT_TRUE(WaitUntil([&progress] { return !progress.JobRunning(); }));

    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(owner.EndBusyCalls, 2);
    EXPECT_EQ(owner.Outcomes, std::vector<std::string>{"Export complete: 2 songs to " + player.Path().string() + "."});
    EXPECT_EQ(ReadFile(player / "two.mp3"), "second song");
    EXPECT_TRUE(fs::exists(player / "Name.bin"));
    EXPECT_EQ(progress.Label1->text(), "Copying Files: two.mp3 (2 of 2)");
    EXPECT_TRUE(error_boxes.Boxes().empty());
}

}  // namespace

}  // namespace orvanta
