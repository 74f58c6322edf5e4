// The three name lists: their order, and the selection events that narrow
// the song list, through real clicks.

#include <QImage>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "database/LibrarySchema.h"
#include "database/sqlite3dll.h"
#include "support/CliProcess.h"
#include "support/Mp3Maker.h"
#include "support/OddNames.h"
#include "support/Utf8Locale.h"
#include "ui/NameListView.h"
#include "ui/SortListViews.h"

namespace orvanta {

using Texts = std::vector<std::string>;

namespace {

void ClickRow(TNameListView& list, int row) {
    const QRect place = list.visualRect(list.model()->index(row, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

// Aims 5 pixels above the bottom edge, so the list must be taller than its rows; otherwise the
// click would land on an entry.
void ClickBelowTheEntries(TNameListView& list) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, list.viewport()->height() - 5));
}

// A caption that is not in the list gives the number of captions, one past the last row, not -1.
int RowOf(const TNameListView& list, const std::string& caption) {
    const Texts captions = list.Captions();
    return static_cast<int>(std::find(captions.begin(), captions.end(), caption) - captions.begin());
}

// An entry without a name is no blank line: it shows "(none)", greyed as a
// placeholder is, while its caption stays empty and chooses its songs.
TEST_F(ProgramTest, AnEmptyNameShowsAsNoneInGrey) {
    InsertSongs(Library.DatabasePath(), {{"Untagged", "", "", "", "", 1}, {"Tagged", "1", "A", "B", "Rock", 1}});
    Start();
    TNameListView& genres = *Main().GenreList;
    ASSERT_EQ(genres.Captions(), (Texts{"All", "", "Rock"}));
    EXPECT_EQ(genres.model()->index(1, 0).data().toString(), " (1)");  // the count follows the name
    const QImage shown = genres.viewport()->grab().toImage();
    const auto darkest = [&](int row) {
        const QRect place = genres.visualRect(genres.model()->index(row, 0)) & shown.rect();
        int value = 255;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x) value = std::min(value, qGray(shown.pixel(x, y)));
        return value;
    };
    const int background = qGray(genres.palette().color(QPalette::Base).rgb());
    EXPECT_LT(darkest(1), background - 40);  // something is written there
    EXPECT_GT(darkest(1), darkest(2) + 40);  // lighter than a name
    ClickRow(genres, 1);
    EXPECT_EQ(ColumnTexts(*Main().SongList, 0), Texts{"Untagged"});
}

TEST(NameListView, ReportsTheLossBeforeTheGain) {
    TNameListView list("Names");
    list.SetEntries({{"All"}, {"A"}, {"B"}});
    list.resize(200, 200);
    list.show();
    std::vector<std::pair<std::string, bool>> events;
    list.OnSelectItem = [&](TNameListView* Sender, const std::string& Item, bool Selected) {
        EXPECT_EQ(Sender, &list);
        events.emplace_back(Item, Selected);
    };
    ClickRow(list, 1);
    ClickRow(list, 2);
    ClickBelowTheEntries(list);
    EXPECT_EQ(events,
              (std::vector<std::pair<std::string, bool>>{{"A", true}, {"A", false}, {"B", true}, {"B", false}}));

    events.clear();
    ClickRow(list, 1);
    list.SetEntries({{"All"}});  // a refill raises no event
    EXPECT_EQ(events, (std::vector<std::pair<std::string, bool>>{{"A", true}}));
}

class BrowseTest : public ProgramTest {
protected:
    void SetUp() override {
        InsertSongs(Library.DatabasePath(), {{"One", "1", "First", "Abba", "Rock"},
                                             {"Two", "2", "Second", "Abba", "Blues"},
                                             {"Three", "3", "Second", "O'Hara", "Rock"},
                                             {"Four", "4", "Third", "Zappa", "Acid"},
                                             {"Five", "5", "First", "Abba", "Rock"}});
        Start();
    }
    Texts Titles() { return ColumnTexts(*Main().SongList, 0); }
    // The entries as the list shows them, counts and all.
    static Texts Shown(const TNameListView& list) {
        Texts shown;
        for (int row = 0; row < list.model()->rowCount(); ++row)
            shown.push_back(list.model()->index(row, 0).data().toString().toStdString());
        return shown;
    }
};

TEST_F(BrowseTest, EachEntryShowsItsSongCountAndAllComesFirst) {
    EXPECT_EQ(Shown(*Main().GenreList), (Texts{"All (5)", "Acid (1)", "Blues (1)", "Rock (3)"}));
    EXPECT_EQ(Shown(*Main().ArtistList), (Texts{"All (5)", "Abba (3)", "O'Hara (1)", "Zappa (1)"}));
    EXPECT_EQ(Shown(*Main().AlbumList), (Texts{"All (5)", "First (2)", "Second (2)", "Third (1)"}));
    // The caption is the name alone.
    EXPECT_EQ(Main().ArtistList->Captions(), (Texts{"All", "Abba", "O'Hara", "Zappa"}));
}

// A genre narrows Artists and Albums to the names among its songs, an artist
// narrows Albums; the songs shown are those of every name chosen.
TEST_F(BrowseTest, AGenreNarrowsArtistsAndAlbumsAndAnArtistNarrowsAlbums) {
    ClickRow(*Main().GenreList, RowOf(*Main().GenreList, "Rock"));
    EXPECT_EQ(Titles(), (Texts{"Five", "One", "Three"}));
    EXPECT_EQ(Shown(*Main().ArtistList), (Texts{"All (3)", "Abba (2)", "O'Hara (1)"}));
    EXPECT_EQ(Shown(*Main().AlbumList), (Texts{"All (3)", "First (2)", "Second (1)"}));
    EXPECT_EQ(Shown(*Main().GenreList), (Texts{"All (5)", "Acid (1)", "Blues (1)", "Rock (3)"}));

    ClickRow(*Main().ArtistList, RowOf(*Main().ArtistList, "Abba"));
    EXPECT_EQ(Titles(), (Texts{"Five", "One"}));  // Abba's songs in Rock, not "Two" (Blues)
    EXPECT_EQ(Shown(*Main().AlbumList), (Texts{"All (2)", "First (2)"}));
    EXPECT_EQ(Main().GenreList->ChosenCaption(), "Rock");

    ClickRow(*Main().AlbumList, RowOf(*Main().AlbumList, "First"));
    EXPECT_EQ(Titles(), (Texts{"Five", "One"}));
    // "All" in Artists: every artist of the genre again, and the albums of it.
    ClickRow(*Main().ArtistList, RowOf(*Main().ArtistList, "All"));
    EXPECT_EQ(Titles(), (Texts{"Five", "One", "Three"}));
    EXPECT_EQ(Shown(*Main().AlbumList), (Texts{"All (3)", "First (2)", "Second (1)"}));
    // Another genre: its artists, none of the former chosen.
    ClickRow(*Main().GenreList, RowOf(*Main().GenreList, "Acid"));
    EXPECT_EQ(Titles(), (Texts{"Four"}));
    EXPECT_EQ(Main().ArtistList->Captions(), (Texts{"All", "Zappa"}));
    EXPECT_FALSE(Main().ArtistList->ChosenCaption().has_value());
    ClickRow(*Main().GenreList, RowOf(*Main().GenreList, "All"));
    EXPECT_EQ(Titles(), (Texts{"Five", "Four", "One", "Three", "Two"}));
    EXPECT_EQ(Main().AlbumList->Captions(), (Texts{"All", "First", "Second", "Third"}));
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
}

TEST_F(BrowseTest, AnAlbumAloneShowsItsSongsAndNarrowsNothing) {
    ClickRow(*Main().AlbumList, RowOf(*Main().AlbumList, "Second"));
    EXPECT_EQ(Titles(), (Texts{"Three", "Two"}));
    EXPECT_EQ(Main().ArtistList->Captions(), (Texts{"All", "Abba", "O'Hara", "Zappa"}));
}

TEST_F(BrowseTest, ClickingBesideTheEntriesKeepsTheSongsOfTheEntryThatLostTheSelection) {
    int refills = 0;
    QObject::connect(Main().SongList->model(), &QAbstractItemModel::modelReset, [&] { ++refills; });
    ClickRow(*Main().GenreList, RowOf(*Main().GenreList, "Acid"));
    ClickBelowTheEntries(*Main().GenreList);
    EXPECT_EQ(Titles(), (Texts{"Four"}));
    EXPECT_EQ(refills, 1);  // the loss of the entry shown reads nothing again
}

TEST_F(BrowseTest, AnErrorOfASelectionIsShownAndTheListsStay) {
    ClickRow(*Main().AlbumList, RowOf(*Main().AlbumList, "First"));
    TSqliteDatabase(Library.DatabasePath()).RunStatement("DROP TABLE Album");
    ClickRow(*Main().AlbumList, RowOf(*Main().AlbumList, "Third"));
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    EXPECT_TRUE(ErrorBoxes.Boxes()[0].Text.contains("no such table: Album"));
    EXPECT_EQ(Main().AlbumList->Captions(), (Texts{"All", "First", "Second", "Third"}));
    EXPECT_EQ(Titles(), (Texts{"Five", "One"}));
}

// A refresh after a change keeps the names chosen, and the lists they narrow.
TEST_F(BrowseTest, ARefreshKeepsTheChoiceAndItsNarrowedLists) {
    ClickRow(*Main().GenreList, RowOf(*Main().GenreList, "Rock"));
    ClickRow(*Main().ArtistList, RowOf(*Main().ArtistList, "Abba"));
    InsertSongs(Library.DatabasePath(), {{"Six", "6", "Sixth", "Abba", "Rock"}});
    Main().RefreshKeepingChoice();
    EXPECT_EQ(Titles(), (Texts{"Five", "One", "Six"}));
    EXPECT_EQ(Shown(*Main().GenreList), (Texts{"All (6)", "Acid (1)", "Blues (1)", "Rock (4)"}));
    EXPECT_EQ(Shown(*Main().ArtistList), (Texts{"All (4)", "Abba (3)", "O'Hara (1)"}));
    EXPECT_EQ(Shown(*Main().AlbumList), (Texts{"All (3)", "First (2)", "Sixth (1)"}));
    EXPECT_EQ(Main().ArtistList->ChosenCaption(), "Abba");
}

}  // namespace

namespace {

// The window and orvanta-cli show one genre list: the core decides its order.
TEST_F(ProgramTest, WindowAndTerminalListLatinOneGenresInOneOrder) {
    Utf8Locale locale;
    ASSERT_TRUE(locale.Active()) << locale.Problem();
    // \xC9 and \xE9 are the Latin-1 capital and small "E" with an acute accent.
    const std::vector<TSongRecord> songs = {{"a", "1", "X", "Y", "Rock"},
                                            {"b", "1", "X", "Y", "\xE9tude"},
                                            {"c", "1", "X", "Y", "\xC9lectro"},
                                            {"d", "1", "X", "Y", "Zouk"},
                                            {"e", "1", "X", "Y", "Acid"}};
    InsertSongs(Library.DatabasePath(), songs);
    TCliSandbox terminal;
    EnsureLibraryDatabase(terminal.DatabasePath().string());
    InsertSongs(terminal.DatabasePath().string(), songs);

    Start();
    const Texts window = Main().GenreList->Captions();
    EXPECT_EQ(window, (Texts{"All", "Acid", "\xC9lectro", "\xE9tude", "Rock", "Zouk"}));
    const TCliResult listed = terminal.Run({"genres"});
    ASSERT_EQ(listed.ExitCode, 0) << listed.Err;
    std::string shown;  // the terminal prints UTF-8
    for (const std::string& caption : window)
        shown +=
            QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())).toUtf8().toStdString() + "\n";
    EXPECT_EQ(listed.Out, shown);
}

// Texts read from a tag with an overlong zero byte (the genre), a surrogate
// (the artist) and a zero byte (the album), added by the terminal: each name
// list of the window holds its name, and choosing it shows the song, as the
// terminal's filter does over the same library.
TEST_F(ProgramTest, NamesReadFromInvalidTextBrowseInTheWindowAndTheTerminal) {
    TCliSandbox terminal;
    Mp3Recipe recipe;
    recipe.Before = OddTextTag();
    WriteMp3(terminal.Dir() / "odd.mp3", recipe);
    WriteSong(terminal.Dir() / "other.mp3", "Other", "Abba", "Gold", "Pop");
    const TCliResult added = terminal.Run({"add", "odd.mp3", "other.mp3"});
    ASSERT_EQ(added.ExitCode, 0) << added.Err;

    Forms = StartProgram(TLibraryLocation::AtPath(terminal.DatabasePath().string()));
    for (TNameListView* list : {Main().GenreList, Main().ArtistList, Main().AlbumList}) {
        const std::string name = list == Main().GenreList    ? kOddTexts.Genre
                                 : list == Main().ArtistList ? kOddTexts.Artist
                                                             : kOddTexts.Album;
        ASSERT_LT(RowOf(*list, name), static_cast<int>(list->Captions().size())) << name;
        ClickRow(*list, RowOf(*list, name));
        EXPECT_EQ(ColumnTexts(*Main().SongList, 0), Texts{kOddTexts.Title}) << name;
    }
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());

    const TCliResult songs = terminal.Run({"songs", "--genre", kOddTexts.Genre});
    ASSERT_EQ(songs.ExitCode, 0) << songs.Err;
    EXPECT_EQ(songs.Out.substr(0, songs.Out.find('\t')), kOddTexts.Title);
    EXPECT_EQ(std::count(songs.Out.begin(), songs.Out.end(), '\n'), 1);
}

}  // namespace

}  // namespace orvanta
