// The keyboard: the main window's shortcuts and mnemonics, Escape in each
// dialog as its Cancel, through real key presses.

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "database/sqlite3dll.h"
#include "ui/NameListView.h"
#include "ui/OpenDialog.h"
#include "ui/SortListViews.h"

namespace orvanta {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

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
    EXPECT_EQ(Main().SongList->model()->rowCount(), 0);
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

// Ctrl+E is the export's wherever the keyboard is, the filter field included
// (a text field takes it for the end of its line).
TEST_F(KeyboardTest, CtrlEExportsFromEveryField) {
    const std::vector<QWidget*> fields{Main().SongFilter, Main().SongList, Main().GenreList, Main().ArtistList,
                                       Main().AlbumList};
    for (QWidget* field : fields) {
        SCOPED_TRACE(field->metaObject()->className());
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field);
        QTest::keyClick(field, Qt::Key_E, Qt::ControlModifier);
        ASSERT_TRUE(Forms->Form2->isVisible());
        Forms->Form2->CancelBtn->click();
        ASSERT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == &Main(); }));
    }
    // Other keys stay the field's.
    Main().SongFilter->setFocus();
    QTest::keyClicks(Main().SongFilter, "ab");
    QTest::keyClick(Main().SongFilter, Qt::Key_Home);
    QTest::keyClicks(Main().SongFilter, "c");
    EXPECT_EQ(Main().SongFilter->text(), "cab");
}

// Each job driven from the keyboard, as a user without a mouse drives it,
// completed and cancelled: after it the keyboard is in the main window, on a
// control that is there (the song list, where it was), and Ctrl+F reaches
// the filter.
class KeyboardJobTest : public KeyboardTest {
protected:
    void SetUp() override {
        fs::create_directories(Music / "New");
        for (const char* name : {"a", "b", "c", "d"}) {
            WriteSong(Music / (std::string(name) + ".mp3"), std::string("Song ") + name, "Artist");
            WriteSong(Music / "New" / (std::string(name) + ".mp3"), std::string("New ") + name, "Artist");
        }
        KeyboardTest::SetUp();
        Main().ImportPaths({(Music / "a.mp3").string()});
        for (const char* name : {"b", "c", "d"}) Main().ImportPaths({(Music / (std::string(name) + ".mp3")).string()});
        Main().SongList->setFocus();
    }

    // Presses Key on the widget of Window that has the keyboard.
    static void PressIn(QWidget& Window, QKeyCombination Key) {
        QWidget* focus = Window.focusWidget() != nullptr ? Window.focusWidget() : &Window;
        QTest::keyClick(focus, Key.key(), Key.keyboardModifiers());
    }
    static void TypeIn(QWidget& Window, const QString& Text) {
        QWidget* focus = Window.focusWidget() != nullptr ? Window.focusWidget() : &Window;
        QTest::keyClicks(focus, Text);
    }
    static bool WaitUntilActive(QWidget& Window) {
        return WaitUntil([&Window] { return QApplication::activeWindow() == &Window; });
    }
    bool WaitForJobs() {
        return WaitUntil([this] { return !Forms->SongJobs->JobRunning() && !Forms->Form3->JobRunning(); });
    }

    void ExpectTheKeyboardWorks(const char* After) {
        SCOPED_TRACE(After);
        ASSERT_TRUE(WaitUntil([this] {
            const QWidget* focus = QApplication::focusWidget();
            return focus != nullptr && focus->window() == &Main();
        })) << "the keyboard is in "
            << (QApplication::focusWidget() != nullptr
                    ? QApplication::focusWidget()->window()->metaObject()->className()
                    : "no window");
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus->isVisible());
        EXPECT_TRUE(focus->isEnabled());
        EXPECT_EQ(focus, Main().SongList);  // where it was before
        QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), Main().SongFilter);
        Main().SongList->setFocus();
        ErrorBoxes.Clear();
    }

    // Select Folder from the keyboard: the folder's path typed into its
    // field (Alt+F), Enter.
    void ImportByKeyboard(const fs::path& Folder) {
        Press(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
        TForm1& folders = *Forms->Form1;
        ASSERT_TRUE(folders.isVisible());
        ASSERT_TRUE(WaitUntilActive(folders));  // keys go to the active window
        PressIn(folders, Qt::ALT | Qt::Key_F);
        ASSERT_EQ(folders.focusWidget(), folders.PathEdit);
        PressIn(folders, Qt::CTRL | Qt::Key_A);
        TypeIn(folders, QString::fromStdString(Folder.string()));
        PressIn(folders, Qt::Key_Return);
    }

    // Select Drive from the keyboard, the player chosen in its list.
    void ExportByKeyboard() {
        Press(Qt::CTRL | Qt::Key_E);
        TForm2& drives = *Forms->Form2;
        ASSERT_TRUE(drives.isVisible());
        drives.ShellComboBox1->addItem("Player", QString::fromStdString(Player.Folder()));
        drives.ShellComboBox1->setCurrentIndex(drives.ShellComboBox1->count() - 1);
        PressIn(drives, Qt::Key_Return);
    }

    TempDir Music;
    TempDir Player;
};

TEST_F(KeyboardJobTest, AfterEveryJobTheKeyboardIsInTheMainWindow) {
    ImportByKeyboard(Music / "New");
    ASSERT_TRUE(WaitForJobs());
    EXPECT_EQ(Main().SongList->model()->rowCount(), 8);
    ExpectTheKeyboardWorks("an import");

    {
        // Held at its first song by another writer until it is cancelled.
        auto writer = std::make_unique<TSqliteDatabase>(Library.DatabasePath());
        writer->RunStatement("BEGIN IMMEDIATE");
        ImportByKeyboard(Music.Path());
        ASSERT_TRUE(WaitUntil([this] { return Forms->SongJobs->isVisible(); }));
        PressIn(*Forms->SongJobs, Qt::Key_Escape);
        writer->RunStatement("COMMIT");
    }
    ASSERT_TRUE(WaitForJobs());
    ExpectTheKeyboardWorks("a cancelled import");

    Press(Qt::CTRL | Qt::Key_O);  // Add File, several files at once
    TOpenDialog& files = *Main().OpenDialog;
    ASSERT_TRUE(files.isVisible());
    files.setDirectory(QString::fromStdString(Music.Path().string()));
    QLineEdit* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(R"("a.mp3" "b.mp3")");  // as typed, without the completer's list in the way
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_FALSE(files.isVisible());
    ASSERT_TRUE(WaitForJobs());
    ExpectTheKeyboardWorks("Add File of several files");

    PressIn(Main(), Qt::CTRL | Qt::Key_A);  // every song, more than are saved at once
    PressIn(Main(), Qt::CTRL | Qt::Key_T);
    TEditTagsForm& tags = *Forms->EditTags;
    ASSERT_TRUE(tags.isVisible());
    ASSERT_TRUE(WaitUntilActive(tags));
    PressIn(tags, Qt::ALT | Qt::Key_G);
    TypeIn(tags, QStringLiteral("Jazz"));
    PressIn(tags, Qt::Key_Return);
    ASSERT_TRUE(WaitForJobs());
    const Texts genres = ColumnTexts(*Main().SongList, 4);
    EXPECT_EQ(genres, Texts(genres.size(), "Jazz"));
    ExpectTheKeyboardWorks("a save of tags");

    PressIn(Main(), Qt::ALT | Qt::Key_F);
    ASSERT_TRUE(WaitUntil([this] { return Main().File1->isVisible(); }, std::chrono::seconds(2)));
    QTest::keyClick(Main().File1, Qt::Key_U);                                // Update from Files
    ASSERT_TRUE(WaitUntil([this] { return !ErrorBoxes.Boxes().empty(); }));  // its report
    ASSERT_TRUE(WaitForJobs());
    ExpectTheKeyboardWorks("an update from the files");

    ExportByKeyboard();
    ASSERT_TRUE(WaitForJobs());
    EXPECT_TRUE(fs::exists(Player / "Name.bin"));
    ExpectTheKeyboardWorks("an export");

    ExportByKeyboard();
    PressIn(*Forms->Form3, Qt::Key_Escape);
    ASSERT_TRUE(WaitForJobs());
    ExpectTheKeyboardWorks("a cancelled export");
    EXPECT_TRUE(Main().isEnabled());
}

}  // namespace

}  // namespace orvanta
