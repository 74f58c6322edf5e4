// The window's songs read into a compact set: the order of the terminal's
// statement, the choices of names combined, the first songs alone, and the
// counts beside the names.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stop_token>

#include "BrowserFixture.h"
#include "browser/NameListEntries.h"
#include "browser/SongOrder.h"
#include "browser/SongSetLoad.h"

namespace orvanta {

namespace {

using ::testing::ElementsAre;
using Texts = std::vector<std::string>;

// Reads sets straight from the library file that the browser fixture fills, and turns them into
// plain texts to compare. Songs are named by their index in the set, which is neither their id in
// the library nor their place in the sorted order.
class SongSetTest : public BrowserTest {
protected:
    // An empty choice reads every song. The connection closes on return while the set is still
    // used, so whatever the set needs later must be held by it or by the name tables it shares.
    std::unique_ptr<TSongSet> Read(const TSongChoice& choice = {}) {
        TSqliteDatabase db(library.DatabasePath());
        return ReadSongSet(db, choice, std::make_shared<const TNameTables>(ReadNameTables(db)));
    }
    static Texts Titles(const TSongSet& set, const std::vector<std::int32_t>& songs) {
        Texts titles;
        for (const std::int32_t song : songs) titles.emplace_back(set.Title(song));
        return titles;
    }
    // Walks the columns by number, so it relies on the enumerators from slName to slLength
    // following one another without gaps, in the order the tests list the cells.
    static Texts Row(const TSongSet& set, int song) {
        Texts cells;
        for (int column = slName; column <= slLength; ++column)
            cells.push_back(set.CellText(song, static_cast<TSongListColumn>(column)));
        return cells;
    }
};

// The order of "SELECT * FROM Songs ORDER BY Name" (the terminal's), ties by
// id: a title of NULL first, then the bytes of the titles.
TEST_F(SongSetTest, TheFirstOrderIsThatOfTheTerminalsStatement) {
    AddName("Album", "x");
    AddName("Artist", "x");
    AddName("Genre", "x");
    // On the empty table these get the ids 1 to 7 in this order; the row with the NULL title,
    // inserted next, gets 8.
    for (const char* title : {"b", "B", "a", "b", "", "\xE9", "A"}) AddSong(1, 1, 1, "1", "1", title);
    Run("INSERT INTO Songs VALUES (Null, 1, 1, 1, 1, 1, NULL, 'f.mp3', '/m/')");
    const auto set = Read();
    // Fills the window's list from the same library, to serve as the expected order.
    browser.UpdateDatabaseView();
    ASSERT_EQ(set->Count(), songList.RowCount());
    EXPECT_EQ(Titles(*set, set->FirstOrder()), songList.Captions());
    std::vector<std::int64_t> ids;
    for (const std::int32_t song : set->FirstOrder()) ids.push_back(set->Id(song));
    // Captions cannot tell the two songs called "b" apart, so the ids settle the tie: 1 before 4.
    // They also show the NULL title (8) ahead of the empty one (5).
    EXPECT_THAT(ids, ElementsAre(8, 5, 7, 2, 3, 1, 4, 6));
}

// AddSong takes the ids as album, artist, genre, while a choice lists genre, artist, album. A part
// left empty does not narrow the choice.
TEST_F(SongSetTest, ChoicesCombineAndMissingNameRowsGiveEmptyCells) {
    for (const char* genre : {"Rock", "Pop"}) AddName("Genre", genre);
    for (const char* artist : {"Kay", "Lee"}) AddName("Artist", artist);
    for (const char* album : {"Blue", "Red"}) AddName("Album", album);
    AddSong(1, 1, 1, "2", "245", "one");
    AddSong(2, 1, 2, "3/9", "61", "two");
    AddSong(1, 2, 1, {}, "0", "three");
    // No album has id 9. The song must still be read, listed and counted, with only its Album cell
    // empty.
    AddSong(9, 1, 1, "1", "9", "no album row");
    const auto all = Read();
    // Index 0 is the first song added, not the first by title; 245 seconds are 4 * 60 + 5, hence
    // "4:05".
    EXPECT_THAT(Row(*all, 0), ElementsAre("one", "2", "Blue", "Kay", "Rock", "4:05"));
    EXPECT_THAT(Row(*all, 2), ElementsAre("three", "", "Blue", "Lee", "Rock", "0:00"));
    EXPECT_THAT(Row(*all, 3), ElementsAre("no album row", "1", "", "Kay", "Rock", "0:09"));

    const auto titles = [&](const TSongChoice& choice) {
        const auto set = Read(choice);
        return Titles(*set, set->FirstOrder());
    };
    // Each further name removes one song: Kay drops "three", which is Lee's, and Blue drops the
    // song whose album row is missing.
    EXPECT_EQ(titles({"Rock", {}, {}}), (Texts{"no album row", "one", "three"}));
    EXPECT_EQ(titles({"Rock", "Kay", {}}), (Texts{"no album row", "one"}));
    EXPECT_EQ(titles({"Rock", "Kay", "Blue"}), (Texts{"one"}));
    EXPECT_EQ(titles({{}, {}, "Red"}), (Texts{"two"}));
    EXPECT_EQ(titles({{}, "Lee", {}}), (Texts{"three"}));
    EXPECT_EQ(titles({"Jazz", {}, {}}), Texts{});  // a name no row has
    EXPECT_EQ(titles({"rock", {}, {}}), Texts{});  // case counts

    // The first songs alone: the same songs, in the same order.
    TSqliteDatabase db(library.DatabasePath());
    const auto first = ReadFirstSongs(db, {}, 2);
    ASSERT_EQ(first->Count(), 2);
    EXPECT_EQ(Titles(*first, first->FirstOrder()), (Texts{"no album row", "one"}));
    // Here index 0 is "no album row", while in the full set above index 0 was "one": an index
    // means nothing outside the set it came from.
    EXPECT_THAT(Row(*first, 0), ElementsAre("no album row", "1", "", "Kay", "Rock", "0:09"));
    // The counts cover the whole choice, not just the two songs read above, and include the song
    // without an album row.
    EXPECT_EQ(CountSongs(db, {"Rock", {}, {}}), 3);
    EXPECT_EQ(CountSongs(db, {}), 4);
}

// Another tool's table without its key: ids that repeat, or lie far apart,
// still give each row once.
TEST(SongSetIds, RepeatedAndScatteredIdsGiveEachRowOnce) {
    TempDir dir;
    const std::string path = dir.Folder() + "Database.db";
    {
        TSqliteDatabase db(path);
        // Without PRIMARY KEY the id is an ordinary column, so SQLite accepts the same id twice.
        db.RunStatement(
            "CREATE TABLE Songs (id INTEGER, Album INTEGER, Artist INTEGER, Genre INTEGER, "
            "Track INTEGER, Length INTEGER, Name TEXT, FileName TEXT, Directory TEXT)");
        for (const TStatementText& table : {TStatementText("CREATE TABLE Album (id INTEGER PRIMARY KEY, Name TEXT)"),
                                            TStatementText("CREATE TABLE Artist (id INTEGER PRIMARY KEY, Name TEXT)"),
                                            TStatementText("CREATE TABLE Genre (id INTEGER PRIMARY KEY, Name TEXT)")})
            db.RunStatement(table);
        db.RunStatement("INSERT INTO Songs VALUES (7, 1, 1, 1, 1, 1, 'c', 'f.mp3', '/m/')");
        db.RunStatement("INSERT INTO Songs VALUES (7, 1, 1, 1, 1, 1, 'a', 'f.mp3', '/m/')");
        // 9000000000 does not fit in 32 bits, and its distance from 7 rules out a table with one
        // slot for each id in between.
        db.RunStatement("INSERT INTO Songs VALUES (9000000000, 1, 1, 1, 1, 1, 'b', 'f.mp3', '/m/')");
    }
    TSqliteDatabase db(path);
    const auto set = ReadSongSet(db, {}, std::make_shared<const TNameTables>(ReadNameTables(db)));
    ASSERT_EQ(set->Count(), 3);
    Texts titles;
    for (const std::int32_t song : set->FirstOrder()) titles.emplace_back(set->Title(song));
    EXPECT_EQ(titles.size(), 3u);
    // Sorted because only the presence of each row, once, is being checked, not the order.
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (Texts{"a", "b", "c"}));
}

TEST_F(SongSetTest, AReadAskedToStopGivesNothing) {
    AddSong(1, 1, 1, "1", "1", "one");
    TSqliteDatabase db(library.DatabasePath());
    std::stop_source stop;
    // The stop is requested before the read begins, so the result does not depend on timing. A
    // null pointer keeps a stopped read apart from a set that holds no songs.
    stop.request_stop();
    EXPECT_EQ(ReadSongSet(db, {}, std::make_shared<const TNameTables>(ReadNameTables(db)), stop.get_token()), nullptr);
}

// The counts beside the names: songs of the choice above, the same whether
// counted from the songs read or by the library.
TEST_F(SongSetTest, NameEntriesCountTheSongsOfTheChoiceAboveThem) {
    for (const char* genre : {"Rock", "Pop"}) AddName("Genre", genre);
    for (const char* artist : {"Zed", "Ann", "Lee"}) AddName("Artist", artist);
    AddName("Album", "A");
    AddSong(1, 1, 1, "1", "1", "a");
    AddSong(1, 1, 1, "1", "1", "b");
    AddSong(1, 2, 2, "1", "1", "c");
    AddSong(1, 2, 1, "1", "1", "d");
    const auto rock = Read({"Rock", {}, {}});
    TSqliteDatabase db(library.DatabasePath());
    const TNameTables names = ReadNameTables(db);
    // Of the four songs, "c" is in Pop. That leaves Rock with two by Zed, one by Ann and none by
    // Lee.
    const auto counted = CountSongsPerName(db, TNameTable::Artist, {"Rock", {}, {}}, names);
    EXPECT_EQ(counted, rock->SongsPerName(TNameTable::Artist));
    // The 3 is the count shown beside "All"; the last argument says the list is narrowed, which
    // leaves out names without songs.
    const auto entries = NameListEntries(names.Artists, counted, 3, true);
    std::vector<std::pair<std::string, std::int64_t>> shown;
    for (const TNameEntry& entry : entries) shown.emplace_back(entry.Name, entry.Songs);
    // "All" first, then by name; Lee has no song in Rock.
    EXPECT_THAT(shown, ElementsAre(std::pair<std::string, std::int64_t>{"All", 3},
                                   std::pair<std::string, std::int64_t>{"Ann", 1},
                                   std::pair<std::string, std::int64_t>{"Zed", 2}));
    // Not narrowed: every name, a name without songs too.
    EXPECT_EQ(NameListEntries(names.Artists, CountSongsPerName(db, TNameTable::Artist, {}, names), 4, false).size(),
              4u);
}

TEST_F(SongSetTest, SortsKeepEqualSongsInTheirOrderAndDescendingIsTheReverse) {
    AddName("Album", "A");
    AddName("Artist", "B");
    AddName("Genre", "C");
    // "d" is added before "c" although both last 60 seconds, so a tie broken by order of addition
    // would show.
    for (const auto& [title, length] : {std::pair{"d", 60}, {"a", 9}, {"c", 60}, {"b", 245}})
        AddSong(1, 1, 1, "1", std::int64_t{length}, title);
    const auto set = Read();
    const auto up = SortSongs(*set, set->FirstOrder(), slLength, true);
    // The first order is a, b, c, d; sorting by length moves only "b" (245) to the end and leaves
    // "c" before "d".
    EXPECT_EQ(Titles(*set, up), (Texts{"a", "c", "d", "b"}));
    EXPECT_TRUE(SongsSorted(*set, up, slLength, true));
    // Equal songs keep their order when descending too: the result is b, c, d, a, not b, d, c, a,
    // which the ascending list read backwards would give.
    EXPECT_EQ(Titles(*set, SortSongs(*set, set->FirstOrder(), slLength, false)), (Texts{"b", "c", "d", "a"}));
    EXPECT_FALSE(SongsSorted(*set, up, slLength, false));
}

}  // namespace

}  // namespace orvanta
