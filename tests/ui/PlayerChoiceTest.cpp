// What goes on the player, from the window: the song rows' and name entries'
// check boxes, the context menus, the status bar's total, and the plan in
// Select Drive with its question.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "database/PlayerChoice.h"
#include "database/sqlite3dll.h"
#include "ui/DriveSelect.h"
#include "ui/NameListModel.h"
#include "ui/NameListView.h"
#include "ui/ProgressForm.h"
#include "ui/SongListModel.h"
#include "ui/SortListViews.h"

namespace orvanta {

namespace {

class PlayerChoiceWindowTest : public ProgramTest {
protected:
    void SetUp() override {
        WriteFile(Songs / "one.mp3", std::string(1000, '1'));
        WriteFile(Songs / "two.mp3", std::string(2000, '2'));
        WriteFile(Songs / "three.mp3", std::string(4000, '3'));
        InsertSongs(Library.DatabasePath(), {{"One", "1", "Gold", "Abba", "Pop", 61, "one.mp3", Songs.Folder()},
                                             {"Two", "2", "Gold", "Abba", "Pop", 62, "two.mp3", Songs.Folder()},
                                             {"Three", "3", "Blue", "Cale", "Jazz", 63, "three.mp3", Songs.Folder()}});
        Start();
    }

    std::vector<std::int64_t> Chosen() {
        TSqliteDatabase database(Library.DatabasePath());
        return ChosenSongIds(database);
    }
    // The row of the song titled Title, and its check box's state.
    int RowOf(const std::string& Title) {
        for (int row = 0; row < Main().Songs().Count(); ++row)
            if (Main().Songs().CellText(row, 0) == Title) return row;
        return -1;
    }
    Qt::CheckState SongCheck(const std::string& Title) {
        return Main().Songs().index(RowOf(Title), 0).data(Qt::CheckStateRole).value<Qt::CheckState>();
    }
    bool ShowsTotal(const QString& Text) {
        const bool shown = WaitUntil([&] { return Main().PlayerPanel->text() == Text; });
        if (!shown) ADD_FAILURE() << Main().PlayerPanel->text().toStdString();
        return shown;
    }
    Qt::CheckState NameCheck(TNameListView& List, const std::string& Name) {
        for (int row = 0; row < List.Names().Count(); ++row)
            if (List.Names().Entry(row).Name == Name)
                return List.Names().index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>();
        return Qt::Unchecked;
    }

    // Opens Select Drive and chooses the player folder in it (the dialog
    // lists the mounted volumes anew each time it opens).
    TForm2& ChoosePlayer() {
        Main().LoadBtn->click();
        TForm2& drives = *Forms->Form2;
        drives.ShellComboBox1->addItem("Player", QString::fromStdString(Player.Folder()));
        drives.ShellComboBox1->setCurrentIndex(drives.ShellComboBox1->count() - 1);
        EXPECT_EQ(drives.GetDrive(), Player.Folder());
        return drives;
    }

    TempDir Songs;
    TempDir Player;
};

TEST_F(PlayerChoiceWindowTest, CheckBoxesAndMenusChangeTheChoiceAndTheTotal) {
    EXPECT_EQ(SongCheck("One"), Qt::Checked);
    // The totals and the names' marks are read on a worker.
    EXPECT_TRUE(ShowsTotal("On the player: 3 songs, 7.0 KB"));

    // Unchecking a song takes it off: the first "take off" keeps the rest.
    ASSERT_TRUE(Main().Songs().setData(Main().Songs().index(RowOf("Two"), 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(Chosen(), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(SongCheck("Two"), Qt::Unchecked);
    EXPECT_TRUE(ShowsTotal("On the player: 2 songs, 5.0 KB"));
    // The genre Pop is half on the player, Jazz whole.
    EXPECT_EQ(NameCheck(*Main().GenreList, "Pop"), Qt::PartiallyChecked);
    EXPECT_EQ(NameCheck(*Main().GenreList, "Jazz"), Qt::Checked);
    EXPECT_EQ(NameCheck(*Main().GenreList, "All"), Qt::PartiallyChecked);

    // The space bar toggles the songs chosen together, all to where the
    // first of them ("One", on) is not.
    Main().SongList->selectAll();
    QTest::keyClick(Main().SongList, Qt::Key_Space);
    EXPECT_TRUE(Chosen().empty());
    QTest::keyClick(Main().SongList, Qt::Key_Space);
    EXPECT_EQ(Chosen(), (std::vector<std::int64_t>{1, 2, 3}));

    // A name's check box puts the name on, and File's entry goes back to all.
    Main().PutNameOnPlayer(Main().GenreList, "Jazz", true);
    Main().PutWholeLibrary1->trigger();
    EXPECT_EQ(Chosen(), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_TRUE(ShowsTotal("On the player: 3 songs, 7.0 KB"));
}

TEST_F(PlayerChoiceWindowTest, SelectDriveShowsThePlanAndAsksBeforeTakingMostSongsOff) {
    TForm2& drives = ChoosePlayer();
    ASSERT_EQ(drives.GetDrive(), Player.Folder());
    ASSERT_TRUE(WaitUntil([&] { return drives.Plan().has_value(); }));
    EXPECT_TRUE(drives.PlanLabel->text().startsWith(
        "To copy: 3 songs, 7.0 KB\nTo convert: 0 songs, about 0 bytes\nTo remove: 0 songs, 0 bytes\n"))
        << drives.PlanLabel->text().toStdString();
    EXPECT_TRUE(drives.OKBtn->isEnabled());
    drives.OKBtn->click();
    ASSERT_TRUE(WaitUntil([this] { return !Forms->Form3->JobRunning() && Main().isEnabled(); }));

    // Two of the three taken off: the export asks first; No writes nothing.
    Main().PutNameOnPlayer(Main().GenreList, "Pop", false);
    ChoosePlayer();
    ASSERT_EQ(drives.GetDrive(), Player.Folder());
    ASSERT_TRUE(WaitUntil([&] { return drives.Plan().has_value(); }));
    EXPECT_TRUE(drives.Plan()->AsksFirst);
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
    });
    drives.OKBtn->click();
    EXPECT_TRUE(std::filesystem::exists(Player / "one.mp3"));
    EXPECT_TRUE(drives.isVisible());
    drives.CancelBtn->click();
}

}  // namespace

}  // namespace orvanta
