/*
 * Checks which songs the rules of a library put on the player. Each test starts from five freshly
 * inserted songs, changes the choice with Put for a rule on names or PutSong for one song, and
 * reads the chosen ids back. Changes add up within a test, so their order is part of what is
 * checked, until PutWholeLibraryOnPlayer clears them. The later tests also add, remove or renumber
 * rows and expect the choice, the totals and the marks to follow.
 */
#include <gtest/gtest.h>

#include "database/NameRows.h"
#include "database/PlayerChoice.h"
#include "database/SongRemoval.h"
#include "database/SongSizes.h"
#include "database/sqlite3dll.h"
#include "support/SongRows.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

using TIds = std::vector<std::int64_t>;

// Five songs: 1 and 2 Abba's "Gold" (Pop), 3 Abba's "Blue" (Jazz), 4 Cale's
// "Coal" (Jazz), 5 Cale's "Dust" (Pop).
class PlayerChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        InsertSongs(library.DatabasePath(), {{"A1", "1", "Gold", "Abba", "Pop", 1, "1.mp3"},
                                             {"A2", "2", "Gold", "Abba", "Pop", 1, "2.mp3"},
                                             {"B1", "1", "Blue", "Abba", "Jazz", 1, "3.mp3"},
                                             {"C1", "1", "Coal", "Cale", "Jazz", 1, "4.mp3"},
                                             {"D1", "1", "Dust", "Cale", "Pop", 1, "5.mp3"}});
    }

    std::int64_t Id(TNameTable Table, const std::string& Name) { return FindNameId(database, Table, Name); }
    // Only the named field is set, so the rule covers songs of whatever artist and album:
    // Genre("Jazz") matches song 3 by Abba and song 4 by Cale.
    TNameRule Genre(const std::string& Name) { return {.Genre = Id(TNameTable::Genre, Name)}; }
    TNameRule Artist(const std::string& Name) { return {.Artist = Id(TNameTable::Artist, Name)}; }
    TNameRule Album(const std::string& Name) { return {.Album = Id(TNameTable::Album, Name)}; }

    void Put(bool OnPlayer, const TNameRule& Names) { ChangePlayerChoice(database, {OnPlayer, Names, {}}); }
    // With nullopt in place of the names, the change applies to the listed song alone and makes no
    // rule on names.
    void PutSong(bool OnPlayer, std::int64_t Song) { ChangePlayerChoice(database, {OnPlayer, std::nullopt, {Song}}); }
    TIds Chosen() { return ChosenSongIds(database); }

    // Must stand before the connection: members are built in this order and destroyed in reverse,
    // so the path exists when the database opens and the connection closes before the library
    // goes.
    TempLibrary library;
    TSqliteDatabase database{library.DatabasePath()};
};

TEST_F(PlayerChoiceTest, ANeverChosenLibraryPutsEverySongOnThePlayer) {
    EXPECT_FALSE(HasPlayerChoice(database));
    EXPECT_EQ(Chosen(), (TIds{1, 2, 3, 4, 5}));
    PutWholeLibraryOnPlayer(database);  // nothing to undo
    EXPECT_EQ(Chosen(), (TIds{1, 2, 3, 4, 5}));
}

TEST_F(PlayerChoiceTest, TheFirstPutOnChoosesJustWhatItNamesTheFirstTakeOffAllButThat) {
    Put(true, Genre("Jazz"));
    EXPECT_TRUE(HasPlayerChoice(database));
    EXPECT_EQ(Chosen(), (TIds{3, 4}));

    PutWholeLibraryOnPlayer(database);
    EXPECT_FALSE(HasPlayerChoice(database));
    // The first change is a take-off, so it starts from the whole library: 1 to 5 without Abba's
    // 1, 2 and 3 leaves 4 and 5.
    Put(false, Artist("Abba"));
    EXPECT_EQ(Chosen(), (TIds{4, 5}));

    PutWholeLibraryOnPlayer(database);
    PutSong(true, 4);
    EXPECT_EQ(Chosen(), (TIds{4}));
}

TEST_F(PlayerChoiceTest, AmongNamesTheLatestDecides) {
    Put(true, Genre("Pop"));
    EXPECT_EQ(Chosen(), (TIds{1, 2, 5}));
    Put(false, Artist("Abba"));
    EXPECT_EQ(Chosen(), (TIds{5}));
    // Songs 1 and 2 now match three rules, Pop on, Abba off and Gold on, and the last one wins.
    // Song 5 is still on through Pop alone.
    Put(true, Album("Gold"));
    EXPECT_EQ(Chosen(), (TIds{1, 2, 5}));
    // The same names again make the older rule of them give way.
    Put(true, Artist("Abba"));
    // Song 3 comes on because Abba's take-off has been replaced. Song 4, Jazz by Cale, matches no
    // rule and stays off.
    EXPECT_EQ(Chosen(), (TIds{1, 2, 3, 5}));
}

TEST_F(PlayerChoiceTest, ASongOnItsOwnHoldsOverEveryName) {
    Put(true, Artist("Abba"));
    PutSong(false, 1);
    PutSong(true, 4);  // though Cale is not chosen
    EXPECT_EQ(Chosen(), (TIds{2, 3, 4}));
    Put(true, Album("Gold"));
    Put(false, Artist("Cale"));
    // Neither newer rule moves a song set on its own: 1 stays off although Gold covers it, and 4
    // stays on although Cale was taken off.
    EXPECT_EQ(Chosen(), (TIds{2, 3, 4}));
}

TEST_F(PlayerChoiceTest, NamesStayWholeAndCombineAsAnd) {
    // Both fields have to match. Song 3 is Abba's but Jazz, and song 5 is Pop but Cale's, so
    // neither is chosen.
    Put(true, {.Genre = Id(TNameTable::Genre, "Pop"), .Artist = Id(TNameTable::Artist, "Abba")});
    EXPECT_EQ(Chosen(), (TIds{1, 2}));
    // Later songs follow the rule: Abba in Pop goes, Abba in Jazz does not.
    InsertSongs(library.DatabasePath(),
                {{"A3", "3", "Silver", "Abba", "Pop", 1, "6.mp3"}, {"B2", "2", "Blue", "Abba", "Jazz", 1, "7.mp3"}});
    EXPECT_EQ(Chosen(), (TIds{1, 2, 6}));
}

TEST_F(PlayerChoiceTest, WhatLeavesTheLibraryLeavesTheChoice) {
    Put(true, Album("Coal"));
    PutSong(true, 5);
    EXPECT_EQ(Chosen(), (TIds{4, 5}));
    ASSERT_EQ(RemoveSongs(database, {4, 5}), 2);
    EXPECT_EQ(Chosen(), TIds{});
    // New rows take the ids of the removed ones; the choice does not pass to them.
    InsertSongs(library.DatabasePath(),
                {{"E1", "1", "Elm", "Dee", "Folk", 1, "8.mp3"}, {"E2", "1", "Coal", "Dee", "Folk", 1, "9.mp3"}});
    // Guards the next check: only if id 5 is really in use again does an empty choice show that
    // the old entry for song 5 is gone. The new album "Coal" tests the same for the rule on a
    // name.
    EXPECT_EQ(ReadSongs(library.DatabasePath()).back().Id, 5);
    EXPECT_EQ(Chosen(), TIds{});
    EXPECT_TRUE(HasPlayerChoice(database));  // a choice of nothing, not the whole library
}

TEST_F(PlayerChoiceTest, TotalsComeFromTheSizesTheLibraryKeeps) {
    WriteFileSize(database, "1.mp3", "/nowhere/", 1000);
    WriteFileSize(database, "3.mp3", "/nowhere/", 300);
    // Song 4 has a size but is not chosen, so its 40 bytes must stay out of the total: 1000 + 300
    // = 1300. Song 2 is chosen and has none, which makes the one song without a size.
    WriteSongSize(database, 4, 40);
    Put(true, Artist("Abba"));
    const TPlayerTotals totals = PlayerTotals(database);
    EXPECT_EQ(totals.Songs, 3);
    EXPECT_EQ(totals.Bytes, 1300u);
    EXPECT_EQ(totals.WithoutSize, 1);
    const auto marks = SongsOnPlayer(database);
    EXPECT_TRUE(marks.at(3));
    EXPECT_FALSE(marks.at(4));
}

TEST_F(PlayerChoiceTest, MarksCountEachNamesSongsAndThoseThatGo) {
    // Names beyond ASCII and in either case, found as SQLite orders them; an
    // artist whose id lies far past the others (a table kept by hand).
    InsertSongs(library.DatabasePath(), {{"E1", "1", "\xC9t\xE9", "\xC4rzte", "Pop", 1, "6.mp3"},
                                         {"F1", "1", "Fog", "abba", "Pop", 1, "7.mp3"}});
    database.RunStatement("UPDATE Artist SET id = 1000000000 WHERE Name = 'Cale'");
    // Songs refer to their artist by id, so this has to follow the change in the Artist table;
    // otherwise songs 4 and 5 would point to an id without a name.
    database.RunStatement("UPDATE Songs SET Artist = 1000000000 WHERE FileName IN ('4.mp3', '5.mp3')");
    Put(true, Genre("Jazz"));
    PutSong(true, 6);
    const TChoiceMarks marks = ReadChoiceMarks(database);
    EXPECT_EQ(marks.LibrarySongs, 7);
    EXPECT_EQ(marks.Totals.Songs, 3);
    // The expected counts follow from Jazz (songs 3 and 4) plus song 6. Pop has songs 1, 2, 5, 6
    // and 7, of which only 6 goes. Table is a reference into marks, which therefore has to outlive
    // the cases.
    const struct {
        const TNameMarks& Table;
        std::string Name;
        std::int64_t Songs, OnPlayer;
    } cases[] = {
        {marks.Genres, "Jazz", 2, 2},  {marks.Genres, "Pop", 5, 1},       {marks.Artists, "Abba", 3, 1},
        {marks.Artists, "Cale", 2, 1}, {marks.Artists, "abba", 1, 0},     {marks.Artists, "\xC4rzte", 1, 1},
        {marks.Albums, "Gold", 2, 0},  {marks.Albums, "\xC9t\xE9", 1, 1},
    };
    for (const auto& expected : cases) {
        const TNameMark* mark = expected.Table.Find(expected.Name);
        ASSERT_NE(mark, nullptr) << expected.Name;
        EXPECT_EQ(mark->Songs, expected.Songs) << expected.Name;
        EXPECT_EQ(mark->OnPlayer, expected.OnPlayer) << expected.Name;
    }
    // Abba, abba, Cale and the name with the high byte: spellings that differ only in case are
    // separate artists.
    EXPECT_EQ(marks.Artists.Count(), 4u);
    // The start of an existing name must not count as a match.
    EXPECT_EQ(marks.Artists.Find("Abb"), nullptr);
    EXPECT_EQ(marks.Artists.Find("Nobody"), nullptr);
}

}  // namespace

}  // namespace orvanta
