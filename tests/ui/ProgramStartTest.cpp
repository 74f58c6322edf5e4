// Program start: the windows and their captions, the lists' first fill from
// an empty, a missing and a broken library, and Close ending the program.

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "database/sqlite3dll.h"
#include "ui/HelpForm.h"
#include "ui/NameListView.h"
#include "ui/SortListViews.h"

namespace orvanta {

using Texts = std::vector<std::string>;

namespace {

// The captions of the columns shown.
Texts HeaderCaptions(const TReportListView& list) {
    Texts captions;
    for (int column = 0; column < list.ColumnCount(); ++column)
        if (!list.isColumnHidden(column)) captions.push_back(list.ColumnCaption(column).toStdString());
    return captions;
}

void ExpectEmptyLists(TMainForm& main) {
    EXPECT_EQ(main.SongList->model()->rowCount(), 0);
    EXPECT_EQ(main.GenreList->Captions(), Texts{"All"});
    EXPECT_EQ(main.ArtistList->Captions(), Texts{"All"});
    EXPECT_EQ(main.AlbumList->Captions(), Texts{"All"});
}

}  // namespace

TEST_F(ProgramTest, MainWindowHasItsCaptionsColumnsAndMenu) {
    Start();
    Main().PlaceOnScreen(QRect(0, 0, 1920, 1080));
    EXPECT_EQ(Main().windowTitle(), "Orvanta Database Manager");
    // The client area of the design below the menu bar, the status bar in it.
    EXPECT_EQ(Main().size(), QSize(969, 776 + Main().menuBar()->height()));
    EXPECT_EQ(HeaderCaptions(*Main().SongList), (Texts{"Name", "Track", " Album", "Artist", "Genre", "Length"}));
    // The titles as the player gets them wait in the header's menu.
    EXPECT_EQ(Main().SongList->ColumnCaption(6), "On the player");
    EXPECT_TRUE(Main().SongList->isColumnHidden(6));
    const std::vector<int> widths{68, 152, 152, 152, 74};
    for (int column = 1; column < 6; ++column)
        EXPECT_EQ(Main().SongList->columnWidth(column), widths[static_cast<std::size_t>(column - 1)]) << column;
    EXPECT_EQ(Main().SongList->columnWidth(0), Main().SongList->viewport()->width() - 598);  // the width left
    EXPECT_EQ(HeaderCaptions(*Main().GenreList), Texts{"Genres"});
    EXPECT_EQ(HeaderCaptions(*Main().ArtistList), Texts{"Artists"});
    EXPECT_EQ(HeaderCaptions(*Main().AlbumList), Texts{"Albums"});
    EXPECT_EQ(Main().AddFolderBtn->text(), "Add F&older");
    EXPECT_EQ(Main().AddFileBtn->text(), "Add F&ile");
    EXPECT_EQ(Main().LoadBtn->text(), "&Create Device DB");
    EXPECT_EQ(Main().SongFilter->placeholderText(), "Filter songs");

    EXPECT_EQ(Main().File1->title(), "&File");
    QStringList entries;
    for (const QAction* entry : Main().File1->actions())
        entries << (entry->isSeparator()
                        ? QStringLiteral("-")
                        : entry->text() + " " + entry->shortcut().toString(QKeySequence::PortableText));
    EXPECT_EQ(entries, (QStringList{"Add F&ile To Database Ctrl+O", "Add F&older to Database Ctrl+Shift+O", "-",
                                    "&Edit Tags\u2026 Ctrl+T", "&Remove from Library Del", "Remove &Missing Songs ",
                                    "&Update from Files ", "-", "Put &Whole Library on Player ",
                                    "&Create Device Database Ctrl+E", "-", "C&lose Ctrl+Q"}));

    EXPECT_EQ(Main().Help1->title(), "&Help");
    QStringList help;
    for (const QAction* entry : Main().Help1->actions())
        help << entry->text() + " " + entry->shortcut().toString(QKeySequence::PortableText);
    EXPECT_EQ(help, (QStringList{"&Manual F1", "&About Orvanta Database Manager "}));

    EXPECT_EQ(Forms->Form1->windowTitle(), "Select Folder");
    EXPECT_EQ(Forms->Form2->windowTitle(), "Select Drive");
    EXPECT_EQ(Forms->Form3->windowTitle(), "Creating Database...");
    EXPECT_FALSE(Forms->Form1->isVisible());
    EXPECT_FALSE(Forms->Form2->isVisible());
    EXPECT_FALSE(Forms->Form3->isVisible());
}

// The icon is compiled in at every size it is rendered in; a window shows the
// one its title bar or task list asks for, drawn from the program's drawing.
TEST_F(ProgramTest, EveryWindowCarriesTheProgramIconAndTheDesktopEntryName) {
    Start();
    // Desktops such as those on Wayland use this name to match a window to its desktop entry.
    EXPECT_EQ(QGuiApplication::desktopFileName(), "orvanta");
    for (QWidget* window :
         std::initializer_list<QWidget*>{&Main(), Forms->Form1.get(), Forms->Form2.get(), Forms->Form3.get()}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        const QIcon icon = window->windowIcon();
        std::vector<int> sizes;
        // A size that is not square is recorded as -1, which makes the comparison below fail.
        for (const QSize size : icon.availableSizes())
            sizes.push_back(size.width() == size.height() ? size.width() : -1);
        std::sort(sizes.begin(), sizes.end());
        EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 64, 128, 256}));
        // Not a blank square: the drawing's amber notes are there at 16 px.
        const QImage small = icon.pixmap(16, 16).toImage();
        EXPECT_FALSE(small.isNull());
        int amber = 0;
        for (int y = 0; y < small.height(); ++y)
            for (int x = 0; x < small.width(); ++x) {
                const QColor pixel = small.pixelColor(x, y);
                // Nearly opaque, with much red and little blue: transparent pixels fail on alpha,
                // white ones on blue and dark ones on red.
                if (pixel.alpha() > 200 && pixel.red() > 200 && pixel.blue() < 100) ++amber;
            }
        EXPECT_GT(amber, 10);
    }
}

TEST_F(ProgramTest, TrackAndLengthColumnsCannotGrowBeyondTheirMaximum) {
    Start();
    Main().SongList->setColumnWidth(1, 200);
    Main().SongList->setColumnWidth(5, 200);
    // Column 2 takes the same 200 that columns 1 and 5 refuse, which shows that the limit belongs
    // to those two and that the call itself works.
    Main().SongList->setColumnWidth(2, 200);
    EXPECT_EQ(Main().SongList->columnWidth(1), 68);
    EXPECT_EQ(Main().SongList->columnWidth(5), 74);
    EXPECT_EQ(Main().SongList->columnWidth(2), 200);
}

// A control's place in the window, whichever pane holds it.
QRect PlaceInWindow(QWidget& control, QWidget& window) {
    // A control's own geometry is relative to its parent, which may be a splitter pane; mapTo
    // gives places that can be compared across panes. The window must be an ancestor of the
    // control.
    return QRect(control.mapTo(&window, QPoint(0, 0)), control.size());
}

TEST_F(ProgramTest, GrowingGivesTheRoomToTheSongListAndSharesTheWidthAmongTheNameLists) {
    Start();
    Main().PlaceOnScreen(QRect(0, 0, 1920, 1080));
    // Measured after PlaceOnScreen, which may itself resize the window.
    const QSize songs = Main().SongList->size();
    const QSize genres = Main().GenreList->size();
    const int name_column = Main().SongList->columnWidth(0);
    const QRect load = PlaceInWindow(*Main().LoadBtn, Main());
    Main().resize(Main().width() + 90, Main().height() + 50);
    // The layout may follow the resize only once events are processed, so the sizes are read after
    // the song list has grown.
    ASSERT_TRUE(WaitUntil([&] { return Main().SongList->width() == songs.width() + 90; }));
    EXPECT_EQ(Main().SongList->size(), songs + QSize(90, 50));
    EXPECT_EQ(Main().SongList->columnWidth(0), name_column + 90);
    for (TNameListView* list : {Main().GenreList, Main().ArtistList, Main().AlbumList}) {
        EXPECT_EQ(list->height(), genres.height());
        // The 90 pixels split into 30 for each of the three lists; the tolerance of 1 allows for
        // rounding.
        EXPECT_NEAR(list->width(), genres.width() + 30, 1);
    }
    // The button keeps its size and its distance from the bottom right corner.
    EXPECT_EQ(PlaceInWindow(*Main().LoadBtn, Main()), load.translated(90, 50));

    // The splitter moves the room between the name lists and the song list.
    const QList<int> sizes = Main().ListSplitter->sizes();
    // The first pane holds the name lists, the second the song list. What one gains the other
    // loses, so the sum stays the same.
    Main().ListSplitter->setSizes({sizes[0] + 100, sizes[1] - 100});
    EXPECT_EQ(Main().GenreList->height(), genres.height() + 100);
    // Counted from the height before the window grew: 50 gained by the resize, 100 given to the
    // name lists.
    EXPECT_EQ(Main().SongList->height(), songs.height() + 50 - 100);
}

TEST_F(ProgramTest, ShrinkingStopsAtTheMinimumWithNoControlCoveringAnother) {
    Start();
    Main().resize(100, 100);
    WaitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(Main().size(), TMainForm::kMinimumSize);
    const std::vector<std::pair<const char*, QWidget*>> controls{
        {"GenreList", Main().GenreList},   {"ArtistList", Main().ArtistList}, {"AlbumList", Main().AlbumList},
        {"SongFilter", Main().SongFilter}, {"SongList", Main().SongList},     {"AddFolderBtn", Main().AddFolderBtn},
        {"AddFileBtn", Main().AddFileBtn}, {"LoadBtn", Main().LoadBtn},       {"StatusBar", Main().StatusBar}};
    const QRect window(QPoint(0, 0), Main().size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QRect place = PlaceInWindow(*controls[i].second, Main());
        EXPECT_TRUE(window.contains(place)) << controls[i].first;
        EXPECT_GE(place.height(), controls[i].second->minimumSizeHint().height()) << controls[i].first;
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(place.intersects(PlaceInWindow(*controls[j].second, Main())))
                << controls[i].first << " and " << controls[j].first;
    }
    // Every button shows its whole caption, and the Name column its minimum.
    for (QPushButton* button : {Main().AddFolderBtn, Main().AddFileBtn, Main().LoadBtn})
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    EXPECT_GE(Main().SongList->columnWidth(0), 150);
}

struct PlaceCase {
    const char* Name;
    // The free area need not start at (0, 0): a panel moves its top to 27, and a screen to the
    // left has a negative x.
    QRect Available;
};

// The window of the design (969 by 776 below a menu bar of 22), its frame of
// a title bar of 30 and borders of 4, on screens of several sizes: it always
// fits the free area when the area can hold the minimum, with its title bar
// on the screen.
TEST(FirstWindowPlace, FitsTheFreeAreaOfTheScreenWithItsFrame) {
    const QSize design(969, 798);
    const QSize minimum(640, 480);
    const QMargins frame(4, 30, 4, 4);
    const PlaceCase cases[] = {
        {"FullHd", QRect(0, 0, 1920, 1080)},
        {"Laptop", QRect(0, 0, 1366, 768)},
        {"FullHdAtOneAndAHalf", QRect(0, 0, 1280, 720)},
        {"PanelAtTheTop", QRect(0, 27, 1366, 741)},
        {"SecondScreenLeftOfTheFirst", QRect(-1280, 0, 1280, 1024)},
        {"SmallerThanTheMinimum", QRect(0, 0, 600, 400)},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QRect place = FirstWindowPlace(design, minimum, c.Available, frame);
        const QRect outer = place.marginsAdded(frame);
        // The frame comes off the free area first, then the design is cut to what is left, and the
        // minimum wins last. For Laptop, 1366 by 768 leaves 1358 by 734, so the design of 969 by
        // 798 becomes 969 by 734.
        EXPECT_EQ(place.size(), design.boundedTo(c.Available.size().shrunkBy(frame)).expandedTo(minimum));
        EXPECT_GE(outer.top(), c.Available.top());
        EXPECT_GE(outer.left(), c.Available.left());
        // True when the area without the frame holds the minimum in both directions. 600 by 400
        // leaves 592 by 366, which grows to 640 by 480, so that case is checked only for its size
        // and its top and left edges.
        if (c.Available.size().shrunkBy(frame).expandedTo(minimum) == c.Available.size().shrunkBy(frame)) {
            EXPECT_TRUE(c.Available.contains(outer));
            // Centred, to the pixel that an odd difference leaves.
            EXPECT_LE(std::abs(outer.center().x() - c.Available.center().x()), 1);
            EXPECT_LE(std::abs(outer.center().y() - c.Available.center().y()), 1);
        }
    }
    EXPECT_EQ(FirstWindowPlace(design, minimum, QRect(0, 0, 1366, 768), frame).size(), QSize(969, 734));
    // The frame's corner sits at (0, 0), which puts the window itself at (4, 30); the right and
    // bottom run off the screen, and the title bar stays reachable.
    EXPECT_EQ(FirstWindowPlace(design, minimum, QRect(0, 0, 600, 400), frame), QRect(4, 30, 640, 480));
}

// At 150% on 1920 by 1080 under openbox (a title bar of 20 screen pixels,
// borders of 1 and a bottom edge of 5) the frame reaches the window as 13 and
// 3 of its pixels: placed with those, the bottom edge lay one screen pixel
// below the screen.
TEST(FrameRoom, KeepsTheFrameOnTheScreenAtAScaleThatIsNoWholeNumber) {
    const QMargins reported(1, 13, 1, 3);
    const QRect place =
        FirstWindowPlace(QSize(969, 798), QSize(640, 480), QRect(0, 0, 1280, 720), FrameRoom(reported, 1.5));
    const auto screen_pixel = [](int logical) { return static_cast<int>(std::lround(logical * 1.5)); };
    EXPECT_LE(screen_pixel(place.bottom() + 1) + 5, 1080);
    EXPECT_LE(screen_pixel(place.right() + 1) + 1, 1920);
    EXPECT_GE(screen_pixel(place.top()) - 20, 0);
    // At whole scales the frame is exact.
    for (const qreal scale : {1.0, 2.0}) EXPECT_EQ(FrameRoom(reported, scale), reported);
}

TEST_F(ProgramTest, OnALaptopScreenTheWholeWindowIsOnTheScreen) {
    Start();
    const QRect laptop(0, 0, 1366, 768);
    Main().PlaceOnScreen(laptop);
    EXPECT_TRUE(laptop.contains(Main().frameGeometry()));
    EXPECT_EQ(Main().width(), 969);
    // Only the height gives way: the design's width fits into 1366 pixels.
    EXPECT_LT(Main().height(), 776 + Main().menuBar()->height());
    EXPECT_GT(Main().SongList->height(), 300);
}

TEST_F(ProgramTest, EmptyLibraryShowsAllInEveryNameListAndNoError) {
    Start();
    ExpectEmptyLists(Main());
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
}

TEST_F(ProgramTest, StartShowsTheLibrarySongsAndNames) {
    InsertSongs(Library.DatabasePath(),
                {{"Zebra", "2", "Stripes", "Abba", "Rock", 245}, {"apple", "10", "Fruit", "Zappa", "Acid", 9}});
    Start();
    EXPECT_EQ(ColumnTexts(*Main().SongList, 0), (Texts{"Zebra", "apple"}));  // byte order of the titles
    EXPECT_EQ(RowTexts(*Main().SongList, 0), (Texts{"Zebra", "2", "Stripes", "Abba", "Rock", "4:05"}));
    EXPECT_EQ(Main().GenreList->Captions(), (Texts{"All", "Acid", "Rock"}));
    EXPECT_EQ(Main().ArtistList->Captions(), (Texts{"All", "Abba", "Zappa"}));
    EXPECT_EQ(Main().AlbumList->Captions(), (Texts{"All", "Fruit", "Stripes"}));
}

TEST(ProgramStart, MissingLibraryIsCreatedWithItsTables) {
    TErrorBoxWatcher errors;
    // Declared before the forms, so it is destroyed after them and the folder outlives the program
    // that uses it.
    TempDir folder;
    auto forms = StartProgram(TLibraryLocation::AtPath(folder.Folder() + "Database.db"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Database.db"));
    ExpectEmptyLists(*forms->MainForm);
    EXPECT_TRUE(errors.Boxes().empty());
}

TEST(ProgramStart, LibraryWithoutTablesShowsOneErrorNamingTheMissingTable) {
    TErrorBoxWatcher errors;
    TempDir folder;
    TSqliteDatabase(folder.Folder() + "Database.db").RunStatement("CREATE TABLE Other (x)");
    auto forms = StartProgram(TLibraryLocation::AtPath(folder.Folder() + "Database.db"));
    ASSERT_EQ(errors.Boxes().size(), 1u);
    EXPECT_EQ(errors.Boxes()[0].Caption, "Orvanta Database Manager");
    EXPECT_TRUE(errors.Boxes()[0].Text.contains("no such table: Songs")) << errors.Boxes()[0].Text.toStdString();
    EXPECT_TRUE(forms->MainForm->isVisible());
    ExpectEmptyLists(*forms->MainForm);
}

TEST_F(ProgramTest, CloseEndsTheProgram) {
    Start();
    // exec() blocks until the program ends, so Close is queued beforehand and runs once the event
    // loop does. If Close did not end the loop, the test would hang here rather than fail.
    QTimer::singleShot(0, [this] { Main().Close1->trigger(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(Main().isVisible());
}

TEST_F(ProgramTest, TrackBarAndStatusBarChangeNothing) {
    InsertSongs(Library.DatabasePath(), {{"One", "1", "A", "B", "C", 1}});
    Start();
    Main().TrackBar1->setValue(3);
    EXPECT_EQ(Main().SongList->model()->rowCount(), 1);
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
    // A slider that does nothing is neither shown nor reached by Tab.
    EXPECT_FALSE(Main().TrackBar1->isVisible());
    EXPECT_EQ(Main().TrackBar1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Main().TrackBar1->maximum(), 50);
    EXPECT_EQ(Main().TrackBar1->value(), 3);
}

// An empty library says what to do first, in the song list; it goes with the
// first song.
TEST_F(ProgramTest, AnEmptyLibrarySaysHowToFillIt) {
    Start();
    ASSERT_TRUE(Main().EmptyLibraryNote->isVisible());
    EXPECT_EQ(Main().EmptyLibraryNote->text(),
              "Your library is empty. Add a folder of music with Add Folder (Ctrl+Shift+O) or drag one here.");
    EXPECT_TRUE(Main().SongList->viewport()->rect().contains(
        Main().EmptyLibraryNote->geometry()));  // within the list, whatever its size
    InsertSongs(Library.DatabasePath(), {{"One", "1", "A", "B", "C", 1}});
    Main().UpdateDatabaseView();
    EXPECT_FALSE(Main().EmptyLibraryNote->isVisible());
    // A filter or a name that shows no song is not an empty library.
    Main().SongFilter->setText("nothing like it");
    EXPECT_FALSE(Main().EmptyLibraryNote->isVisible());
}

// Help: the manual at F1, a window of its own beside the main window, and
// the About box with the version, the licence and the library's file.
TEST_F(ProgramTest, HelpShowsTheManualAndAboutNamesVersionLicenceAndLibrary) {
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    QTest::keyClick(Main().SongList, Qt::Key_F1);
    const auto manual = Main().findChild<THelpForm*>();
    ASSERT_NE(manual, nullptr);
    EXPECT_TRUE(manual->isVisible());
    EXPECT_TRUE(Main().isEnabled());  // the manual is read beside the work
    EXPECT_TRUE(manual->ManualText->toPlainText().contains("What you see"));
    manual->close();

    Main().About1->trigger();
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    const TErrorBox& about = ErrorBoxes.Boxes()[0];
    EXPECT_EQ(about.Caption, "About Orvanta Database Manager");
    EXPECT_TRUE(about.Text.startsWith("Orvanta Database Manager " + ProgramVersion() + "\n"))
        << about.Text.toStdString();
    EXPECT_NE(ProgramVersion(), "unknown");
    EXPECT_TRUE(about.Text.contains("GPL-3.0-or-later"));
    EXPECT_TRUE(about.Text.endsWith(QString::fromStdString(Library.DatabasePath()))) << about.Text.toStdString();
}

}  // namespace orvanta
