// The keyboard: the main window's shortcuts and mnemonics, Escape in each
// dialog as its Cancel, through real key presses.

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "ui/OpenDialog.h"
#include "ui/SortListViews.h"

namespace orvanta {

namespace {

class KeyboardTest : public ProgramTest {
protected:
    void SetUp() override {
        Start();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    }

public:
    QWidget* OpenDialog() { return Main().OpenDialog; }
    QWidget* SelectFolder() { return Forms->Form1.get(); }
    QWidget* SelectDrive() { return Forms->Form2.get(); }

protected:
    // A key pressed in the main window as the user presses it: to its widget
    // that has the focus.
    void Press(QKeyCombination key) {
        QWidget* focus = Main().focusWidget() != nullptr ? Main().focusWidget() : &Main();
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
    }
};

TEST_F(KeyboardTest, ShortcutsOpenWhatTheButtonsOpenAndEscapeClosesEachDialogAsCancelDoes) {
    struct Case {
        const char* Name;
        QKeyCombination Key;
        QWidget* (KeyboardTest::*Dialog)();  // Add File opens a new dialog each time
    };
    const Case cases[] = {
        {"Add File", Qt::CTRL | Qt::Key_O, &KeyboardTest::OpenDialog},
        {"Add Folder", Qt::CTRL | Qt::SHIFT | Qt::Key_O, &KeyboardTest::SelectFolder},
        {"Create Device DB", Qt::CTRL | Qt::Key_E, &KeyboardTest::SelectDrive},
        // The buttons' mnemonics.
        {"Alt+I", Qt::ALT | Qt::Key_I, &KeyboardTest::OpenDialog},
        {"Alt+O", Qt::ALT | Qt::Key_O, &KeyboardTest::SelectFolder},
        {"Alt+C", Qt::ALT | Qt::Key_C, &KeyboardTest::SelectDrive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Press(c.Key);
        // A mnemonic presses its button as a click that lasts a moment.
        ASSERT_TRUE(WaitUntil([&] { return (this->*c.Dialog)()->isVisible(); }, std::chrono::seconds(2)));
        QWidget* dialog = (this->*c.Dialog)();
        if (c.Dialog != &KeyboardTest::OpenDialog) {
            EXPECT_FALSE(Main().isEnabled());
        }
        QWidget* focus = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(Main().isEnabled());
        // The keyboard is back in the main window.
        ASSERT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == &Main(); }));
    }
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
    EXPECT_EQ(Main().SongList->Rows().Count(), 0);
}

// A dialog that disables the main window gives the focus back where it was:
// Delete, Ctrl+A and the arrows go on working in the song list.
TEST_F(KeyboardTest, TheFocusComesBackToTheSongListAfterADialog) {
    Main().SongList->setFocus();
    Press(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
    ASSERT_TRUE(Forms->Form1->isVisible());
    EXPECT_EQ(Forms->Form1->focusWidget(), Forms->Form1->ShellTreeView1);  // Select Folder starts in its tree
    Forms->Form1->CancelBtn->click();
    EXPECT_TRUE(WaitUntil([this] { return QApplication::focusWidget() == Main().SongList; }));
}

TEST_F(KeyboardTest, AltFOpensTheFileMenuAndCtrlQClosesTheWindow) {
    Press(Qt::ALT | Qt::Key_F);
    ASSERT_TRUE(WaitUntil([this] { return Main().File1->isVisible(); }, std::chrono::seconds(2)));
    QTest::keyClick(Main().File1, Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([this] { return !Main().File1->isVisible(); }, std::chrono::seconds(2)));
    Main().activateWindow();
    ASSERT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == &Main(); }));
    Press(Qt::CTRL | Qt::Key_Q);
    EXPECT_FALSE(Main().isVisible());
}

TEST_F(KeyboardTest, CtrlFGoesToTheFilterAndEscapeThereClearsIt) {
    Main().SongList->setFocus();
    Press(Qt::CTRL | Qt::Key_F);
    ASSERT_EQ(QApplication::focusWidget(), Main().SongFilter);
    QTest::keyClicks(Main().SongFilter, "abc");
    EXPECT_EQ(Main().SongFilter->text(), "abc");
    QTest::keyClick(Main().SongFilter, Qt::Key_Escape);
    EXPECT_EQ(Main().SongFilter->text(), "");
    // Ctrl+F again selects what was typed, so that typing replaces it.
    QTest::keyClicks(Main().SongFilter, "old");
    Main().SongList->setFocus();
    Press(Qt::CTRL | Qt::Key_F);
    QTest::keyClicks(Main().SongFilter, "new");
    EXPECT_EQ(Main().SongFilter->text(), "new");
}

}  // namespace

}  // namespace orvanta
