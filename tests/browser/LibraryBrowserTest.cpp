/*
 * Drives a TLibraryBrowser over an SQLite file and compares what it put into four in-memory lists,
 * and checks FormatLength on its own. Most tests insert rows through the fixture, whose every
 * statement opens its own connection, then call UpdateDatabaseView or a select handler and compare
 * captions, cells or widths. Songs refer to names by id, so names go in first and in a known
 * order. Later fixtures swap in a library of odd names, or one short of tables to show how far a
 * refresh gets before an error stops it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "BrowserFixture.h"
#include "browser/LengthText.h"
#include "support/OddNames.h"

namespace orvanta {

namespace {

using ::testing::ThrowsMessage;

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Captions = std::vector<std::string>;

// The name tables are empty here, so "All" is an entry the browser adds by itself.
TEST_F(BrowserTest, EmptyLibraryShowsNoSongsAndOnlyAll) {
    browser.UpdateDatabaseView();
    EXPECT_EQ(songList.RowCount(), 0);
    EXPECT_EQ(genreList.Captions(), Captions{"All"});
    EXPECT_EQ(artistList.Captions(), Captions{"All"});
    EXPECT_EQ(albumList.Captions(), Captions{"All"});
}

// Ids 99, 98 and 97 have no name row: such a song is still listed, with an empty cell for the
// missing name. Lengths are seconds, so 245 = 4 * 60 + 5 reads "4:05", and a NULL length reads
// "0:00".
TEST_F(BrowserTest, SongRowsHoldTitleTrackNamesAndLength) {
    AddName("Album", "Abbey Road");
    AddName("Artist", "The Band");
    AddName("Genre", "Rock");
    AddSong(1, 1, 1, "7", "245", "A title");
    AddSong(1, 1, 1, "3/12", "4503", "B title");
    AddSong(1, 1, 1, {}, {}, "C title");
    AddSong(99, 1, 1, "1", "9", "D no album row");
    AddSong(1, 98, 97, "2", "60", "E no artist or genre row");
    browser.UpdateDatabaseView();
    // Stops the test on a wrong count, since the rows are read by index below.
    ASSERT_EQ(songList.RowCount(), 5);
    EXPECT_THAT(Cells(songList.Row(0)), ElementsAre("A title", "7", "Abbey Road", "The Band", "Rock", "4:05"));
    EXPECT_THAT(Cells(songList.Row(1)), ElementsAre("B title", "3/12", "Abbey Road", "The Band", "Rock", "75:03"));
    EXPECT_THAT(Cells(songList.Row(2)), ElementsAre("C title", "", "Abbey Road", "The Band", "Rock", "0:00"));
    EXPECT_THAT(Cells(songList.Row(3)), ElementsAre("D no album row", "1", "", "The Band", "Rock", "0:09"));
    EXPECT_THAT(Cells(songList.Row(4)), ElementsAre("E no artist or genre row", "2", "Abbey Road", "", "", "1:00"));
    // The file beside the cells, which stay six.
    EXPECT_EQ(songList.Row(0).FilePath(), "/m/f.mp3");
    // Ids follow insertion and rows follow titles; both run from A to E here, so row 4 has id 5.
    EXPECT_EQ(songList.Row(0).SongId(), 1);
    EXPECT_EQ(songList.Row(4).SongId(), 5);
}

// The names go in unsorted, so that a list in insertion order would fail.
TEST_F(BrowserTest, NameListsFollowTheirOrder) {
    for (const char* genre : {"Rock", "Acid", "Blues", "", "17"}) AddName("Genre", genre);
    for (const char* artist : {"Zappa", "Abba"}) AddName("Artist", artist);
    for (const char* album : {"beta", "Gamma", "Alpha"}) AddName("Album", album);
    browser.UpdateDatabaseView();
    // "All" first, whatever sorts before it, then the names in the one order
    // of names (under the C locale of the tests, their bytes' order).
    EXPECT_EQ(genreList.Captions(), (Captions{"All", "", "17", "Acid", "Blues", "Rock"}));
    EXPECT_EQ(artistList.Captions(), (Captions{"All", "Abba", "Zappa"}));
    // Capitals sort before small letters: G is 0x47 and b is 0x62, so "beta" comes last.
    EXPECT_EQ(albumList.Captions(), (Captions{"All", "Alpha", "Gamma", "beta"}));
    // A second refresh replaces the entries rather than adding to them.
    browser.UpdateDatabaseView();
    EXPECT_EQ(artistList.Captions(), (Captions{"All", "Abba", "Zappa"}));
}

TEST_F(BrowserTest, TitlesComeInByteOrder) {
    // One unnamed row per table, id 1 in each, gives the songs' ids something to refer to.
    AddName("Album", "");
    AddName("Artist", "");
    AddName("Genre", "");
    AddSong(1, 1, 1, "1", "1", "apple");
    AddSong(1, 1, 1, "1", "1", "Zebra");
    AddSong(1, 1, 1, "1", "1", "");
    browser.UpdateDatabaseView();
    EXPECT_EQ(songList.Captions(), (Captions{"", "Zebra", "apple"}));
}

// Two genres, two artists, two albums; each song carries one of each.
class BrowserFilterTest : public BrowserTest {
protected:
    // Artist X and album First have the same two songs, as do Guns N' Roses and Second; the titles
    // tell artist and genre, so an expected list can be read off them. Genre 3 is spelled like the
    // built-in entry on purpose. The closing refresh starts each test with every song shown.
    void SetUp() override {
        for (const char* genre : {"Rock", "all", "All"}) AddName("Genre", genre);  // ids 1, 2, 3
        for (const char* artist : {"X", "Guns N' Roses"}) AddName("Artist", artist);
        for (const char* album : {"First", "Second"}) AddName("Album", album);
        AddSong(1, 1, 1, "1", "10", "x rock");
        AddSong(1, 1, 2, "2", "10", "x small all");
        AddSong(2, 2, 1, "3", "10", "guns rock");
        AddSong(2, 2, 3, "4", "10", "guns capital All");
        browser.UpdateDatabaseView();
    }
    // In byte order, the order in which the song list shows them.
    static constexpr const char* kAllByTitle[] = {"guns capital All", "guns rock", "x rock", "x small all"};
};

TEST_F(BrowserFilterTest, EachListFiltersByTheNameOfTheEntry) {
    browser.GenreListSelectItem("Rock", true);
    EXPECT_EQ(songList.Captions(), (Captions{"guns rock", "x rock"}));
    // The filters do not combine: an artist shows all its songs.
    browser.ArtistListSelectItem("X", true);
    // Had the genre "Rock" still applied, only "x rock" would be left.
    EXPECT_EQ(songList.Captions(), (Captions{"x rock", "x small all"}));
    browser.ArtistListSelectItem("Guns N' Roses", true);
    EXPECT_EQ(songList.Captions(), (Captions{"guns capital All", "guns rock"}));
    browser.AlbumListSelectItem("First", true);
    EXPECT_EQ(songList.Captions(), (Captions{"x rock", "x small all"}));
    // Losing the selection filters for that entry too.
    browser.AlbumListSelectItem("Second", false);
    EXPECT_EQ(songList.Captions(), (Captions{"guns capital All", "guns rock"}));
    EXPECT_THAT(Cells(songList.Row(0)), ElementsAre("guns capital All", "4", "Second", "Guns N' Roses", "All", "0:10"));
    // The name lists stay as they were.
    EXPECT_EQ(artistList.Captions(), (Captions{"All", "Guns N' Roses", "X"}));
    // A refresh shows every song again.
    browser.UpdateDatabaseView();
    EXPECT_EQ(songList.Captions(), Captions(std::begin(kAllByTitle), std::end(kAllByTitle)));
}

TEST_F(BrowserFilterTest, AllShowsEverySongOnlyWhenSpelledExactly) {
    const Captions all(std::begin(kAllByTitle), std::end(kAllByTitle));
    // The genre "All" and the built-in entry share the caption: both show all.
    browser.GenreListSelectItem("All", true);
    // A filter by the genre row named "All" would leave only "guns capital All".
    EXPECT_EQ(songList.Captions(), all);
    // Cuts the list to two songs first, so that the "All" after it has to bring the others back.
    browser.AlbumListSelectItem("First", true);
    browser.ArtistListSelectItem("All", true);
    EXPECT_EQ(songList.Captions(), all);
    browser.AlbumListSelectItem("First", true);
    browser.AlbumListSelectItem("All", false);
    EXPECT_EQ(songList.Captions(), all);
    // In small letters it is a name like any other.
    browser.GenreListSelectItem("all", true);
    EXPECT_EQ(songList.Captions(), Captions{"x small all"});
}

TEST_F(BrowserFilterTest, TheLibrarySongCountIsTheWholeLibraryWhateverIsShown) {
    EXPECT_EQ(browser.LibrarySongCount(), 4);
    browser.GenreListSelectItem("Rock", true);
    EXPECT_EQ(songList.RowCount(), 2);
    EXPECT_EQ(browser.LibrarySongCount(), 4);
    // The song belongs to artist X, so the selection that follows leaves it out of the list, and
    // the count of 5 cannot come from the rows shown. The count is read only after that selection
    // has run.
    AddSong(1, 1, 1, "5", "10", "added by another program");
    browser.ArtistListSelectItem("Guns N' Roses", true);
    EXPECT_EQ(browser.LibrarySongCount(), 5);
    browser.GenreListSelectItem("All", true);
    EXPECT_EQ(browser.LibrarySongCount(), 5);
}

TEST_F(BrowserFilterTest, UnknownNameShowsNoSongs) {
    // Includes a name that would end the literal early without the quote doubling.
    for (const char* name : {"Jazz", "rock", "X' OR '1'='1"}) {
        // "rock" misses "Rock" by its case alone. The last name, pasted into a statement as it is,
        // would make the condition true for every genre instead of matching none.
        browser.GenreListSelectItem(name, true);
        EXPECT_EQ(songList.RowCount(), 0) << name;
    }
}

// Width of column 0 after the song list has been filled with `first` rows and
// then with `second` rows (-1: no second fill).
struct WidthCase {
    const char* name;
    int first;
    // 0 is a real second fill that finds no songs, unlike -1.
    int second;
    // The width expected after the last fill.
    int width;
};

// Test names and failures show the case's name, not its bytes.
void PrintTo(const WidthCase& c, std::ostream* out) { *out << c.name; }

class BrowserWidthTest : public BrowserTest, public ::testing::WithParamInterface<WidthCase> {};

// The "a" songs carry genre 1 and the "b" songs genre 2, so selecting one genre and then the other
// fills the list twice with row counts of the case's choosing.
TEST_P(BrowserWidthTest, NameColumnNarrowsFromThirtyRows) {
    const WidthCase& c = GetParam();
    AddName("Album", "");
    AddName("Artist", "");
    AddName("Genre", "first");
    AddName("Genre", "second");
    for (int i = 0; i < c.first; ++i) AddSong(1, 1, 1, "1", "1", "a" + std::to_string(i));
    for (int i = 0; i < c.second; ++i) AddSong(1, 1, 2, "1", "1", "b" + std::to_string(i));
    // A known width before the first fill, so that the result depends on the fills alone.
    songList.SetColumnWidth(0, TLibraryBrowser::kNameColumnWidth);
    browser.GenreListSelectItem("first", true);
    ASSERT_EQ(songList.RowCount(), c.first);
    // Includes 0: the genre "second" exists even when no song carries it.
    if (c.second >= 0) {
        browser.GenreListSelectItem("second", true);
        ASSERT_EQ(songList.RowCount(), c.second);
    }
    EXPECT_EQ(songList.ColumnWidth(0), c.width);
}

// The limit lies between 29 and 30 rows, and the narrow width is 17 less. A later fill of 5 rows
// widens the column again, but one without rows leaves it as the fill before set it, hence 334 in
// the last case.
constexpr WidthCase kWidthCases[] = {
    {"TwentyNineRows", 29, -1, 351},
    {"ThirtyRows", 30, -1, 334},
    {"HundredThenFive", 100, 5, 351},
    {"HundredThenNone", 100, 0, 334},
};

// The case's name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Fills, BrowserWidthTest, ::testing::ValuesIn(kWidthCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// Names that a statement built from text would break, in a library another
// tool wrote: each is listed byte for byte, and each list's filter shows its
// song.
class OddNameBrowsing : public BrowserTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    void SetUp() override { WriteOddLibrary(library.DatabasePath(), music.Folder()); }
    TempDir music;
};

// The parameter is an index into OddNames, and the same index gives the song's file name. Title,
// album, artist and genre all hold the one name, so a single expected row serves the three
// filters.
TEST_P(OddNameBrowsing, EachListHoldsTheNameAndItsFilterShowsItsSong) {
    const std::string& name = OddNames()[GetParam()].Name;
    browser.UpdateDatabaseView();
    EXPECT_THAT(genreList.Captions(), Contains(name));
    EXPECT_THAT(artistList.Captions(), Contains(name));
    EXPECT_THAT(albumList.Captions(), Contains(name));
    // Pointers to the three handlers, so that each goes through the same checks.
    for (const auto select : {&TLibraryBrowser::GenreListSelectItem, &TLibraryBrowser::ArtistListSelectItem,
                              &TLibraryBrowser::AlbumListSelectItem}) {
        (browser.*select)(name, true);
        ASSERT_EQ(songList.RowCount(), 1);
        EXPECT_THAT(Cells(songList.Row(0)), ElementsAre(name, "1", name, name, name, "1:01"));
        EXPECT_EQ(songList.Row(0).FilePath(), music.Folder() + OddFileName(GetParam()));
    }
}

// Range leaves out its end, so the last index is size() - 1. The tests are labelled by Case, as
// the odd names themselves could not serve as test names.
INSTANTIATE_TEST_SUITE_P(Names, OddNameBrowsing, ::testing::Range(std::size_t{0}, OddNames().size()),
                         [](const auto& name) { return std::string(OddNames()[name.param].Case); });

// Minutes never roll over into hours: 3599 = 59 * 60 + 59 gives "59:59", and 3600 gives "60:00".
TEST(FormatLengthTest, MinutesThenTwoDigitSeconds) {
    constexpr std::pair<std::int64_t, const char*> kCases[] = {
        {0, "0:00"},     {9, "0:09"},     {59, "0:59"},    {60, "1:00"},
        {3599, "59:59"}, {3600, "60:00"}, {4503, "75:03"}, {245, "4:05"},
    };
    for (const auto& [seconds, text] : kCases) EXPECT_EQ(FormatLength(seconds), text) << seconds;
}

// A library file that lacks some of its tables; the lists hold old entries.
class BrowserFailureTest : public ::testing::Test {
protected:
    // An empty file is a valid SQLite database without tables, so opening it works and the first
    // query fails. The "old" row in each list tells a list that was never touched from one that
    // was cleared or refilled.
    void SetUp() override {
        WriteFile(dir / "Database.db", "");
        for (TMemoryListView* list : {&songList, &genreList, &artistList, &albumList}) list->AddRow().SetCaption("old");
    }
    void Run(const TStatementText& sql) {
        TSqliteDatabase db(dir.Folder() + "Database.db");
        db.RunStatement(sql);
    }
    // Returns the message of the error a refresh raises. A refresh that raises none fails the test
    // here, and the empty text then fails the caller's match as well.
    std::string RefreshError() {
        try {
            browser.UpdateDatabaseView();
        } catch (const ESqliteException& error) {
            return error.Message();
        }
        ADD_FAILURE() << "no error";
        return {};
    }

    // The folder and the lists have to stay declared before the browser, whose initialiser uses
    // them: members are built in the order of their declaration.
    TempDir dir;
    TMemoryListView songList;
    TMemoryListView genreList;
    TMemoryListView artistList;
    TMemoryListView albumList;
    TLibraryBrowser browser{TLibraryLocation::AtPath(dir.Folder() + "Database.db"), songList, genreList, artistList,
                            albumList};
};

TEST_F(BrowserFailureTest, NoTablesStopsAtTheSongQuery) {
    EXPECT_THAT(RefreshError(), HasSubstr("no such table: Songs"));
    // The song list is already cleared when its query fails, while the name lists, which come
    // later in a refresh, keep their old row.
    EXPECT_EQ(songList.RowCount(), 0);
    EXPECT_EQ(genreList.Captions(), Captions{"old"});
    EXPECT_EQ(artistList.Captions(), Captions{"old"});
    EXPECT_EQ(albumList.Captions(), Captions{"old"});
}

TEST_F(BrowserFailureTest, MissingNameTableStopsAtTheFirstSongThatNeedsIt) {
    // The inserts below name no columns, so they depend on this column order.
    Run("CREATE TABLE Songs (id INTEGER PRIMARY KEY, Album INTEGER, Artist INTEGER, Genre INTEGER, "
        "Track INTEGER, Length INTEGER, Name TEXT, FileName TEXT, Directory TEXT)");
    Run("CREATE TABLE Album (id INTEGER PRIMARY KEY, Name TEXT)");
    Run("INSERT INTO Album VALUES (1, 'Al')");
    Run("INSERT INTO Songs VALUES (Null, 1, 1, 1, 5, 1, 'first', 'f.mp3', '/m/')");
    Run("INSERT INTO Songs VALUES (Null, 1, 1, 1, 5, 1, 'second', 'f.mp3', '/m/')");
    EXPECT_THAT(RefreshError(), HasSubstr("no such table: Artist"));
    // The row being built keeps the cells made before the failing lookup.
    ASSERT_EQ(songList.RowCount(), 1);
    // Title, track and album are filled in before the artist is looked up. The second song is
    // never begun.
    EXPECT_THAT(Cells(songList.Row(0)), ElementsAre("first", "5", "Al"));
    EXPECT_EQ(genreList.Captions(), Captions{"old"});
}

// With no songs there are no names to look up for a row, so the refresh gets past the song list.
// It then fills genres, artists and albums in that order: genres are complete, artists have their
// "All" but no names, and albums are untouched.
TEST_F(BrowserFailureTest, MissingNameTableWithoutSongsStopsAtItsList) {
    Run("CREATE TABLE Songs (id INTEGER PRIMARY KEY, Album INTEGER, Artist INTEGER, Genre INTEGER, "
        "Track INTEGER, Length INTEGER, Name TEXT, FileName TEXT, Directory TEXT)");
    Run("CREATE TABLE Genre (id INTEGER PRIMARY KEY, Name TEXT)");
    Run("INSERT INTO Genre VALUES (Null, 'Rock')");
    EXPECT_THAT(RefreshError(), HasSubstr("no such table: Artist"));
    EXPECT_EQ(songList.RowCount(), 0);
    EXPECT_EQ(genreList.Captions(), (Captions{"All", "Rock"}));
    EXPECT_EQ(artistList.Captions(), Captions{"All"});
    EXPECT_EQ(albumList.Captions(), Captions{"old"});
    // A filter whose lookup fails leaves the song list as it was.
    songList.AddRow().SetCaption("kept");
    // The Album table is missing too, so this lookup fails, and it does so before the song list is
    // cleared.
    EXPECT_THROW(browser.AlbumListSelectItem("Any", true), ESqliteException);
    EXPECT_EQ(songList.Captions(), Captions{"kept"});
}

TEST_F(BrowserFailureTest, OpenFailureTouchesNoList) {
    // Constructing a browser on a path that cannot be opened raises nothing; the refresh and the
    // selection each raise when they are called.
    TLibraryBrowser missing{TLibraryLocation::AtPath(dir.Folder() + "no/such/folder/Database.db"), songList, genreList,
                            artistList, albumList};
    EXPECT_THAT([&] { missing.UpdateDatabaseView(); },
                ThrowsMessage<ESqliteException>(
                    HasSubstr("Failed to open database \"" + dir.Folder() + "no/such/folder/Database.db\"")));
    EXPECT_THROW(missing.GenreListSelectItem("Rock", true), ESqliteException);
    // These are the fixture's own lists, lent to the second browser, so "old" shows that neither
    // call cleared one.
    for (const TMemoryListView* list : {&songList, &genreList, &artistList, &albumList})
        EXPECT_EQ(list->Captions(), Captions{"old"});
}

}  // namespace

}  // namespace orvanta
