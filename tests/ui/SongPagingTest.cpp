// A choice of many songs: its first songs show at once and the rest is read
// on a thread; sorting, filtering and the songs chosen carry on past the
// first page. The limits are lowered so that a few songs stand for many.

#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "database/NameRows.h"
#include "database/PlayerChoice.h"
#include "database/sqlite3dll.h"
#include "ui/NameListView.h"
#include "ui/SongListModel.h"
#include "ui/SortListViews.h"

namespace orvanta {

namespace {

using Texts = std::vector<std::string>;

constexpr int kSongs = 300;

std::string Title(int song) {
    // Titles in an order unrelated to the ids.
    return "Song " + std::to_string((song * 7919) % 1000 + 1000);
}

class SongPagingTest : public ProgramTest {
protected:
    void SetUp() override {
        std::vector<TSongRecord> songs;
        for (int i = 0; i < kSongs; ++i)
            songs.push_back({Title(i), std::to_string(i % 12 + 1), "Album " + std::to_string(i / 10),
                             "Artist " + std::to_string(i % 7), i % 2 == 0 ? "Even" : "Odd", i});
        InsertSongs(Library.DatabasePath(), songs);
        Start();
        Songs().SetReadLimits(50, 20);
    }
    TSongListModel& Songs() { return Main().Songs(); }
    Texts Titles() { return ColumnTexts(*Main().SongList, 0); }
    static Texts Sorted(Texts texts) {
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    bool WaitForTheRest() {
        return WaitUntil([&] { return !Songs().Loading(); });
    }
};

TEST_F(SongPagingTest, TheFirstSongsShowAtOnceAndTheRestFollowsInTheSameOrder) {
    Main().UpdateDatabaseView();
    ASSERT_TRUE(Songs().Loading());
    ASSERT_EQ(Main().SongList->model()->rowCount(), kSongs);  // the whole list scrolls at once
    const Texts first = Titles();
    EXPECT_EQ(first[20], "");  // not read yet
    EXPECT_EQ(Main().SongCountPanel->text(), "300 songs");
    ASSERT_TRUE(WaitForTheRest());
    const Texts all = Titles();
    EXPECT_EQ(all, Sorted(all));
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + 20, all.begin()));
    // The name lists come with the rest, counted.
    EXPECT_EQ(Main().GenreList->model()->index(1, 0).data().toString(), "Even (150)");
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
}

TEST_F(SongPagingTest, ASongChosenAmongTheFirstStaysChosenAndScrollingReachesTheLast) {
    Main().UpdateDatabaseView();
    ASSERT_TRUE(Songs().Loading());
    Main().SongList->selectRow(3);
    const std::int64_t chosen = Songs().SongId(3);
    ASSERT_TRUE(WaitForTheRest());
    ASSERT_EQ(Main().SelectedSongRows(), std::vector<int>{3});
    EXPECT_EQ(Songs().SongId(3), chosen);
    Main().SongList->scrollToBottom();
    EXPECT_EQ(CellBytes(*Main().SongList, kSongs - 1, 0), Sorted(Titles()).back());
}

TEST_F(SongPagingTest, SortingOrFilteringWhileTheRestIsReadTakesEverySong) {
    Main().UpdateDatabaseView();
    ASSERT_TRUE(Songs().Loading());
    Main().SongList->HeaderClick(5);  // Length: each song's own number of seconds
    EXPECT_FALSE(Songs().Loading());
    ASSERT_EQ(Main().SongList->model()->rowCount(), kSongs);
    EXPECT_EQ(CellBytes(*Main().SongList, 0, 5), "0:00");
    EXPECT_EQ(CellBytes(*Main().SongList, kSongs - 1, 5), "4:59");

    // While a sort is in force, a refresh reads the whole set at once.
    Main().SongList->HeaderClick(5);
    Main().UpdateDatabaseView();
    EXPECT_FALSE(Songs().Loading());
    EXPECT_EQ(CellBytes(*Main().SongList, 0, 5), "4:59");
}

TEST_F(SongPagingTest, ARefreshKeepsTheSongsChosenPastTheFirstPage) {
    Main().UpdateDatabaseView();
    ASSERT_TRUE(WaitForTheRest());
    Main().SongList->selectRow(250);
    const std::int64_t chosen = Songs().SongId(250);
    InsertSongs(Library.DatabasePath(), {{"Aaa first of all", "1", "New", "New", "New", 1}});
    Main().RefreshKeepingChoice();
    ASSERT_TRUE(WaitForTheRest());
    EXPECT_EQ(Main().SongList->model()->rowCount(), kSongs + 1);
    ASSERT_EQ(Main().SelectedSongRows(), std::vector<int>{251});
    EXPECT_EQ(Songs().SongId(251), chosen);
}

TEST_F(SongPagingTest, AGenreOfManySongsIsPagedToo) {
    Main().UpdateDatabaseView();
    ASSERT_TRUE(WaitForTheRest());
    Main().GenreListSelectItem(Main().GenreList, "Odd", true);
    EXPECT_TRUE(Songs().Loading());
    EXPECT_EQ(Main().SongList->model()->rowCount(), kSongs / 2);
    ASSERT_TRUE(WaitForTheRest());
    EXPECT_EQ(Main().SongCountPanel->text(), "150 of 300 songs");
    // The artists of its songs, counted in it.
    EXPECT_EQ(Main().ArtistList->model()->index(1, 0).data().toString(), "Artist 0 (21)");
}

// The player's marks of the names are read once the rest is in; they follow
// the choice as a refresh made while the songs were read found it.
TEST_F(SongPagingTest, TheNamesMarksFollowTheRest) {
    {
        TSqliteDatabase database(Library.DatabasePath());
        ChangePlayerChoice(database, {true, TNameRule{.Genre = FindNameId(database, TNameTable::Genre, "Even")}, {}});
    }
    Main().UpdateDatabaseView();
    ASSERT_TRUE(Songs().Loading());
    ASSERT_TRUE(WaitForTheRest());
    ASSERT_TRUE(WaitUntil([&] { return Main().PlayerPanel->text().startsWith("On the player: 150 songs"); }))
        << Main().PlayerPanel->text().toStdString();
    const auto check = [&](TNameListView& list, int row) {
        return list.Names().index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>();
    };
    EXPECT_EQ(Main().GenreList->Names().Entry(1).Name, "Even");
    EXPECT_EQ(check(*Main().GenreList, 1), Qt::Checked);
    EXPECT_EQ(check(*Main().GenreList, 2), Qt::Unchecked);
    EXPECT_EQ(check(*Main().ArtistList, 1), Qt::PartiallyChecked);  // Artist 0: songs of both genres
    EXPECT_EQ(check(*Main().GenreList, 0), Qt::PartiallyChecked);   // All
}

}  // namespace

}  // namespace orvanta
