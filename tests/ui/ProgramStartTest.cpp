// Program start: the windows and their captions, the lists' first fill from
// an empty, a missing and a broken library, and Close ending the program.

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "database/sqlite3dll.h"
#include "ui/NameListView.h"
#include "ui/SortListViews.h"

using Texts = std::vector<std::string>;

namespace {

Texts HeaderCaptions(const TReportListView& list) {
    Texts captions;
    for (int column = 0; column < list.ColumnCount(); ++column)
        captions.push_back(list.ColumnCaption(column).toStdString());
    return captions;
}

void ExpectEmptyLists(TMainForm& main) {
    EXPECT_EQ(main.SongList->Rows().Count(), 0);
    EXPECT_EQ(main.GenreList->Captions(), Texts{"All"});
    EXPECT_EQ(main.ArtistList->Captions(), Texts{"All"});
    EXPECT_EQ(main.AlbumList->Captions(), Texts{"All"});
}

}  // namespace

TEST_F(ProgramTest, MainWindowHasItsCaptionsColumnsAndMenu) {
    Start();
    EXPECT_EQ(Main().windowTitle(), "Orvanta Database Manager");
    EXPECT_EQ(Main().centralWidget()->size(), QSize(969, 776));
    EXPECT_EQ(HeaderCaptions(*Main().SongList), (Texts{"Name", "Track", " Album", "Artist", "Genre", "Length"}));
    const std::vector<int> widths{351, 68, 152, 152, 152, 74};
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(Main().SongList->columnWidth(column), widths[static_cast<std::size_t>(column)]) << column;
    EXPECT_EQ(HeaderCaptions(*Main().GenreList), Texts{"Genres"});
    EXPECT_EQ(HeaderCaptions(*Main().ArtistList), Texts{"Artists"});
    EXPECT_EQ(HeaderCaptions(*Main().AlbumList), Texts{"Albums"});
    EXPECT_EQ(Main().AddFolderBtn->text(), "Add Folder");
    EXPECT_EQ(Main().AddFileBtn->text(), "Add File");
    EXPECT_EQ(Main().LoadBtn->text(), "Create Device DB");

    EXPECT_EQ(Main().File1->title(), "File");
    QStringList entries;
    for (const QAction* entry : Main().File1->actions())
        entries << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    EXPECT_EQ(entries, (QStringList{"Add File To Database", "Add Folder to Database", "-", "Create Device Database",
                                    "-", "Close"}));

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
    EXPECT_EQ(QGuiApplication::desktopFileName(), "orvanta");
    for (QWidget* window :
         std::initializer_list<QWidget*>{&Main(), Forms->Form1.get(), Forms->Form2.get(), Forms->Form3.get()}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        const QIcon icon = window->windowIcon();
        std::vector<int> sizes;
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
                if (pixel.alpha() > 200 && pixel.red() > 200 && pixel.blue() < 100) ++amber;
            }
        EXPECT_GT(amber, 10);
    }
}

TEST_F(ProgramTest, TrackAndLengthColumnsCannotGrowBeyondTheirMaximum) {
    Start();
    Main().SongList->setColumnWidth(1, 200);
    Main().SongList->setColumnWidth(5, 200);
    Main().SongList->setColumnWidth(2, 200);
    EXPECT_EQ(Main().SongList->columnWidth(1), 68);
    EXPECT_EQ(Main().SongList->columnWidth(5), 74);
    EXPECT_EQ(Main().SongList->columnWidth(2), 200);
}

TEST_F(ProgramTest, ResizingKeepsTheAnchoredControlsAtTheirEdges) {
    Start();
    QWidget* client = Main().centralWidget();
    const QRect songs = Main().SongList->geometry();
    const QRect genres = Main().GenreList->geometry();
    const QRect albums = Main().AlbumList->geometry();
    const QRect artists = Main().ArtistList->geometry();
    const QRect load = Main().LoadBtn->geometry();
    Main().resize(Main().width() + 100, Main().height() + 50);
    ASSERT_TRUE(WaitUntil([&] { return client->width() == 1069; }));
    EXPECT_EQ(Main().SongList->geometry(), songs.adjusted(0, 50, 100, 50));  // wider, moved down
    EXPECT_EQ(Main().GenreList->geometry(), genres.adjusted(0, 0, 0, 50));   // taller
    EXPECT_EQ(Main().AlbumList->geometry(), albums.adjusted(100, 0, 100, 50));
    EXPECT_EQ(Main().ArtistList->geometry(), artists);
    EXPECT_EQ(Main().LoadBtn->geometry(), load.translated(100, 50));
}

TEST_F(ProgramTest, ShrinkingStopsBeforeAnyControlCoversAnother) {
    Start();
    Main().resize(100, 100);
    WaitUntil([] { return false; }, std::chrono::milliseconds(50));
    const std::vector<std::pair<const char*, QWidget*>> controls{
        {"TrackBar1", Main().TrackBar1},   {"GenreList", Main().GenreList}, {"ArtistList", Main().ArtistList},
        {"AlbumList", Main().AlbumList},   {"SongList", Main().SongList},   {"AddFolderBtn", Main().AddFolderBtn},
        {"AddFileBtn", Main().AddFileBtn}, {"LoadBtn", Main().LoadBtn},     {"StatusBar", Main().StatusBar}};
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i].second->geometry().intersects(controls[j].second->geometry()))
                << controls[i].first << " and " << controls[j].first;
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
    EXPECT_EQ(Main().SongList->Rows().Row(0).Cells, (Texts{"Zebra", "2", "Stripes", "Abba", "Rock", "4:05"}));
    EXPECT_EQ(Main().GenreList->Captions(), (Texts{"Acid", "All", "Rock"}));
    EXPECT_EQ(Main().ArtistList->Captions(), (Texts{"All", "Abba", "Zappa"}));
    EXPECT_EQ(Main().AlbumList->Captions(), (Texts{"All", "Fruit", "Stripes"}));
}

TEST(ProgramStart, MissingLibraryIsCreatedWithItsTables) {
    TErrorBoxWatcher errors;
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
    EXPECT_TRUE(errors.Boxes()[0].Text.endsWith("SELECT * FROM Songs ORDER BY Name."));
    EXPECT_TRUE(forms->MainForm->isVisible());
    ExpectEmptyLists(*forms->MainForm);
}

TEST_F(ProgramTest, CloseEndsTheProgram) {
    Start();
    QTimer::singleShot(0, [this] { Main().Close1->trigger(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(Main().isVisible());
}

TEST_F(ProgramTest, TrackBarAndStatusBarChangeNothing) {
    InsertSongs(Library.DatabasePath(), {{"One", "1", "A", "B", "C", 1}});
    Start();
    Main().TrackBar1->setValue(3);
    EXPECT_EQ(Main().SongList->Rows().Count(), 1);
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
}
