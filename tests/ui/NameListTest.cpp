// The three name lists: their order, and the selection events that narrow
// the song list, through real clicks.

#include <QTest>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "database/sqlite3dll.h"
#include "ui/NameListView.h"
#include "ui/QtListViews.h"
#include "ui/SortListViews.h"

using Texts = std::vector<std::string>;

namespace {

void ClickRow(TNameListView& list, int row) {
    const QRect place = list.visualRect(list.Rows().index(row, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

void ClickBelowTheEntries(TNameListView& list) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, list.viewport()->height() - 5));
}

int RowOf(const TNameListView& list, const std::string& caption) {
    const Texts captions = list.Captions();
    return static_cast<int>(std::find(captions.begin(), captions.end(), caption) - captions.begin());
}

TEST(NameListView, ReportsTheLossBeforeTheGain) {
    TNameListView list("Names");
    TQtListView rows(list);
    for (const char* name : {"All", "A", "B"}) rows.AddRow().SetCaption(name);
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
    rows.Clear();  // a refill raises no event
    rows.AddRow().SetCaption("All");
    EXPECT_EQ(events, (std::vector<std::pair<std::string, bool>>{{"A", true}}));
}

class BrowseTest : public ProgramTest {
protected:
    void SetUp() override {
        InsertSongs(Library.DatabasePath(), {{"One", "1", "First", "Abba", "Rock"},
                                             {"Two", "2", "Second", "Abba", "Blues"},
                                             {"Three", "3", "Second", "O'Hara", "Rock"},
                                             {"Four", "4", "Third", "Zappa", "Acid"}});
        Start();
    }
    Texts Titles() { return ColumnTexts(*Main().SongList, 0); }
};

TEST_F(BrowseTest, ChoosingANameShowsItsSongsAndAllShowsEverySong) {
    EXPECT_EQ(Main().GenreList->Captions(), (Texts{"Acid", "All", "Blues", "Rock"}));
    ClickRow(*Main().GenreList, RowOf(*Main().GenreList, "Rock"));
    EXPECT_EQ(Titles(), (Texts{"One", "Three"}));
    ClickRow(*Main().ArtistList, RowOf(*Main().ArtistList, "O'Hara"));
    EXPECT_EQ(Titles(), (Texts{"Three"}));
    ClickRow(*Main().AlbumList, RowOf(*Main().AlbumList, "Second"));
    EXPECT_EQ(Titles(), (Texts{"Three", "Two"}));
    ClickRow(*Main().ArtistList, RowOf(*Main().ArtistList, "Abba"));  // filters do not combine
    EXPECT_EQ(Titles(), (Texts{"One", "Two"}));
    ClickRow(*Main().GenreList, RowOf(*Main().GenreList, "All"));
    EXPECT_EQ(Titles(), (Texts{"Four", "One", "Three", "Two"}));
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
}

TEST_F(BrowseTest, ClickingBesideTheEntriesKeepsTheSongsOfTheEntryThatLostTheSelection) {
    ClickRow(*Main().GenreList, RowOf(*Main().GenreList, "Acid"));
    ClickBelowTheEntries(*Main().GenreList);
    EXPECT_EQ(Titles(), (Texts{"Four"}));
}

TEST_F(BrowseTest, AnErrorOfASelectionIsShownForEachEvent) {
    ClickRow(*Main().AlbumList, RowOf(*Main().AlbumList, "First"));
    TSqliteDatabase(Library.DatabasePath()).RunStatement("DROP TABLE Album");
    ClickRow(*Main().AlbumList, RowOf(*Main().AlbumList, "Third"));
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 2u);  // the loss of First, then the gain of Third
    EXPECT_TRUE(ErrorBoxes.Boxes()[1].Text.contains("no such table: Album"));
    EXPECT_EQ(Main().AlbumList->Captions(), (Texts{"All", "First", "Second", "Third"}));
}

}  // namespace
