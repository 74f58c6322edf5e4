// The song list's sorting: the header arrows, and sorting through real header
// clicks with the Track and Length comparisons.

#include <QHeaderView>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "support/Utf8Locale.h"
#include "ui/Application.h"
#include "ui/QtListViews.h"
#include "ui/SortListViews.h"

namespace orvanta {

using Texts = std::vector<std::string>;

namespace {

// A song list of its own, filled with rows of Name, Track and Length.
class SongListSortTest : public ProgramTest {
protected:
    // The songs go into the database before Start(), so the window already lists them when a test
    // makes its first click; no test refreshes the view for this.
    void StartWith(const std::vector<TSongRecord>& songs) {
        InsertSongs(Library.DatabasePath(), songs);
        Start();
    }
    TSortListView& Songs() { return *Main().SongList; }
    Texts Column(int column) { return ColumnTexts(Songs(), column); }
    // Sends a real mouse click, so the header's own click handling is tested along with the sort.
    // The x comes from the section's position in the viewport, which allows for horizontal
    // scrolling, and the middle of the section stays clear of the edges, where a press would start
    // a resize.
    void ClickHeader(int column) {
        QHeaderView* header = Songs().header();
        const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    }
    // Hidden columns are skipped, so a position in the result counts visible columns only. A
    // column without an arrow gives -1.
    std::vector<int> HeaderImages() {
        std::vector<int> images;
        for (int column = 0; column < Songs().ColumnCount(); ++column)
            if (!Songs().isColumnHidden(column)) images.push_back(Songs().ColumnImageIndex(column));
        return images;
    }
};

TEST_F(SongListSortTest, TrackSortsByTheLeadingNumberWithTextsWithoutOneLast) {
    // One album: tracks alone decide.
    StartWith({{"a", "10"}, {"b", "2"}, {"c", "1"}, {"d", ""}, {"e", "3/12"}, {"f", "11/12"}});
    // "3/12" counts as 3 and so falls between 2 and 10; compared as text, "10" would come before
    // "2". The empty track has no number and goes last, and the second click reverses the whole
    // order, which brings it to the front.
    ClickHeader(1);
    EXPECT_EQ(Column(1), (Texts{"1", "2", "3/12", "10", "11/12", ""}));
    ClickHeader(1);
    EXPECT_EQ(Column(1), (Texts{"", "11/12", "10", "3/12", "2", "1"}));
}

TEST_F(SongListSortTest, LengthSortsByMinutesThenSeconds) {
    // 599 and 600 seconds show as 9:59 and 10:00, a pair that a text comparison would put the
    // wrong way round. Minutes are not carried into hours: 4503 is 75 * 60 + 3, shown as 75:03.
    StartWith({{"a", "", "", "", "", 600},
               {"b", "", "", "", "", 599},
               {"c", "", "", "", "", 110},
               {"d", "", "", "", "", 65},
               {"e", "", "", "", "", 4503}});
    ClickHeader(5);
    EXPECT_EQ(Column(5), (Texts{"1:05", "1:50", "9:59", "10:00", "75:03"}));
}

// Titles as the name lists sort names: the locale's collation, accents
// beside their base letters, numbers by their value.
TEST_F(SongListSortTest, NameSortsAsTheNameListsSort) {
    // The expected order depends on the collation, so the test stops here if the locale could not
    // be set. By plain byte values "apple" and the title that starts with \xC9 would both come
    // after "Zoo", and "Track 10" before "Track 9".
    Utf8Locale locale;
    ASSERT_TRUE(locale.Active()) << locale.Problem();
    // \xC9 is the Latin-1 capital "E" with an acute accent.
    StartWith({{"Banana"}, {"Track 10"}, {"Rock and Roll"}, {"apple"}, {"\xC9t\xE9"}, {"Track 9"}, {"Rock"}, {"Zoo"}});
    ClickHeader(0);
    EXPECT_EQ(Column(0),
              (Texts{"apple", "Banana", "\xC9t\xE9", "Rock", "Rock and Roll", "Track 9", "Track 10", "Zoo"}));
}

// Album, Artist and Genre order one name's songs by album, then track; Track
// sorts by album, then track, so that albums never interleave.
TEST_F(SongListSortTest, NameColumnsAndTrackKeepEachAlbumTogetherInTrackOrder) {
    // No two songs share both album and track, so each sort has exactly one right order. Blue
    // holds c (1), a (2), d (10) and f (no number, so last); Red holds b (1) and e (2/9, read as
    // 2).
    StartWith({{"a", "2", "Blue", "Kay", "Pop"},
               {"b", "1", "Red", "Kay", "Pop"},
               {"c", "1", "Blue", "Kay", "Jazz"},
               {"d", "10", "Blue", "Lee", "Pop"},
               {"e", "2/9", "Red", "Ann", "Pop"},
               {"f", "", "Blue", "Ann", "Jazz"}});
    ClickHeader(2);  // Album
    EXPECT_EQ(Column(0), (Texts{"c", "a", "d", "f", "b", "e"}));
    ClickHeader(1);  // Track
    EXPECT_EQ(Column(0), (Texts{"c", "a", "d", "f", "b", "e"}));
    // Ann has f on Blue and e on Red, Kay has c and a on Blue and then b on Red, and Lee has d.
    ClickHeader(3);  // Artist
    EXPECT_EQ(Column(0), (Texts{"f", "e", "c", "a", "b", "d"}));
    ClickHeader(4);  // Genre
    EXPECT_EQ(Column(0), (Texts{"c", "f", "a", "d", "b", "e"}));
    ClickHeader(4);  // the exact reverse
    EXPECT_EQ(Column(0), (Texts{"e", "b", "d", "a", "f", "c"}));
}

TEST_F(SongListSortTest, ClicksOnOneHeaderAlternateAndOnlyTheSortedColumnShowsItsArrow) {
    StartWith({{"b", "", "Y"}, {"a", "", "Z"}, {"c", "", "X"}});
    const int up = Songs().UpImageIndex();
    const int down = Songs().DownImageIndex();
    EXPECT_EQ(HeaderImages(), (std::vector<int>{-1, -1, -1, -1, -1, -1}));

    ClickHeader(0);
    EXPECT_EQ(Column(0), (Texts{"a", "b", "c"}));
    EXPECT_EQ(HeaderImages(), (std::vector<int>{up, -1, -1, -1, -1, -1}));
    ClickHeader(0);
    EXPECT_EQ(Column(0), (Texts{"c", "b", "a"}));
    EXPECT_EQ(HeaderImages(), (std::vector<int>{down, -1, -1, -1, -1, -1}));
    ClickHeader(0);
    EXPECT_EQ(Column(0), (Texts{"a", "b", "c"}));

    // Another column starts ascending and takes the arrow over from the column sorted before.
    ClickHeader(2);
    EXPECT_EQ(Column(2), (Texts{"X", "Y", "Z"}));
    EXPECT_EQ(HeaderImages(), (std::vector<int>{-1, -1, up, -1, -1, -1}));
    // The icon that the header gets is checked too, not just the image index behind it.
    EXPECT_FALSE(Songs().Columns().HeaderIcon(2).isNull());
    EXPECT_TRUE(Songs().Columns().HeaderIcon(0).isNull());
}

// The arrow always tells the order of the rows: a refill (a refresh, a
// choice in a name list) keeps the order that the user chose.
TEST_F(SongListSortTest, RefillKeepsTheOrderThatTheArrowShows) {
    StartWith({{"a", "", "X", "P", "Rock"}, {"b", "", "Y", "Q", "Jazz"}, {"c", "", "Z", "R", "Rock"}});
    // Two clicks give the descending order, which differs from the order of insertion, so a refill
    // that dropped the sort would show.
    ClickHeader(0);
    ClickHeader(0);
    EXPECT_EQ(Column(0), (Texts{"c", "b", "a"}));
    Main().UpdateDatabaseView();
    EXPECT_EQ(Column(0), (Texts{"c", "b", "a"}));
    EXPECT_EQ(Songs().ColumnImageIndex(0), Songs().DownImageIndex());
    Main().GenreListSelectItem(Main().GenreList, "Rock", true);
    EXPECT_EQ(Column(0), (Texts{"c", "a"}));
    // The click turns descending into ascending, so the list still knew its column and direction
    // after both refills.
    ClickHeader(0);
    EXPECT_EQ(Column(0), (Texts{"a", "c"}));
    EXPECT_TRUE(Songs().SortAscending());
}

TEST_F(SongListSortTest, SelectionFollowsItsRowThroughASort) {
    StartWith({{"a"}, {"b"}, {"c"}});
    Songs().setCurrentIndex(Songs().model()->index(0, 0));
    ClickHeader(0);
    // The first click leaves the rows as they were inserted; the second one moves "a" from row 0
    // to row 2, and the current row must go with it.
    ClickHeader(0);
    EXPECT_EQ(Songs().currentIndex().row(), 2);
    EXPECT_EQ(CellBytes(Songs(), 2, 0), "a");
}

// The control on its own, over plain rows, as any list of the program may use it.
class PlainSortListTest : public ::testing::Test {
protected:
    explicit PlainSortListTest() {
        list.AddColumn("Name", 100);
        list.MakeOwnImages();
    }
    void Fill(const Texts& names) {
        TQtListView rows(list);
        for (const std::string& name : names) rows.AddRow().SetCaption(name);
    }
    TErrorBoxWatcher ErrorBoxes;
    TSortListView list;
};

TEST_F(PlainSortListTest, AComparisonThatFailsLeavesTheRowsAsTheyWere) {
    Fill({"c", "a", "b", "d"});
    list.OnCustomSort = [](TSortListView*, int, const std::string&, const std::string& Str2, int&, bool&) {
        // Pairs without "b" in second place are left unhandled and get the default comparison, so
        // the failure depends on which pair the sort reaches.
        if (Str2 == "b") throw std::runtime_error("comparison failed");
    };
    // RunHandler turns the exception into an error box, whose text gains a full stop.
    RunHandler([&] { list.HeaderClick(0); });
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    EXPECT_EQ(ErrorBoxes.Boxes()[0].Text, "comparison failed.");
    EXPECT_EQ(ColumnTexts(list, 0), (Texts{"c", "a", "b", "d"}));
}

TEST_F(PlainSortListTest, HandlerThatLeavesAColumnUnhandledGetsTheDefaultComparison) {
    Fill({"b", "A", "c"});
    int calls = 0;
    list.OnCustomSort = [&](TSortListView* Sender, int ColIndex, const std::string&, const std::string&, int& Res,
                            bool& Handled) {
        // Res and Handled must arrive as 0 and false at every call, with nothing carried over from
        // the pair before.
        ++calls;
        EXPECT_EQ(Sender, &list);
        EXPECT_EQ(ColIndex, 0);
        EXPECT_EQ(Res, 0);
        EXPECT_FALSE(Handled);
    };
    list.HeaderClick(0);
    // Without this the expected order alone would also pass if the handler were never asked.
    EXPECT_GT(calls, 0);
    EXPECT_EQ(ColumnTexts(list, 0), (Texts{"A", "b", "c"}));
}

// Arrow pixels of each image row, as columns from..to (from > to: none).
struct ArrowRow {
    // Both ends are inclusive and count from the arrow's left edge, so 0 to 8 is the full width of
    // nine pixels.
    int From;
    int To;
};

// Checks all 256 pixels, those around the arrow included. The array reference makes the compiler
// insist on exactly six rows.
void ExpectArrow(const QPixmap& image, const ArrowRow (&rows)[6]) {
    const QImage pixels = image.toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(pixels.size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The arrow's box starts at pixel (3, 5). For the up arrow, row 0 with {4, 4} is the
            // single pixel (7, 5), and row 4 with {0, 8} covers x from 3 to 11 at y 9.
            const int row = y - 5;
            const int column = x - 3;
            // The range test on row has to come first, since it keeps rows[row] from being read
            // outside the array: y 0 gives row -5.
            const bool arrow = row >= 0 && row < 6 && column >= rows[row].From && column <= rows[row].To;
            const QColor colour = pixels.pixelColor(x, y);
            if (arrow)
                EXPECT_EQ(colour, QColor(172, 168, 153)) << x << "," << y;
            else
                EXPECT_EQ(colour.alpha(), 0) << x << "," << y;
        }
    }
}

TEST_F(SongListSortTest, OwnImagesHoldABlankAndTheTwoArrowsCentred) {
    Start();
    TImageList* images = Songs().SmallImages();
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(images->Count(), 3);
    EXPECT_EQ(Songs().UpImageIndex(), 1);
    EXPECT_EQ(Songs().DownImageIndex(), 2);
    const ArrowRow none[6] = {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}};
    const ArrowRow up[6] = {{4, 4}, {3, 5}, {2, 6}, {1, 7}, {0, 8}, {1, 0}};
    // The down arrow leaves its first row empty where the up arrow leaves its last, so it sits one
    // pixel lower.
    const ArrowRow down[6] = {{1, 0}, {0, 8}, {1, 7}, {2, 6}, {3, 5}, {4, 4}};
    ExpectArrow(images->Image(0), none);
    ExpectArrow(images->Image(1), up);
    ExpectArrow(images->Image(2), down);
}

TEST(SortListView, AssignedImageListGetsTheThreeImagesAtItsEnd) {
    // Declared before the list that is given its address, so it is destroyed after that list.
    TImageList assigned(16, 16);
    QPixmap other(16, 16);
    other.fill(Qt::red);
    assigned.AddMasked(other, Qt::white);
    assigned.AddMasked(other, Qt::white);

    TSortListView list;
    list.AddColumn("Name", 100);
    list.MakeOwnImages();
    list.SetSmallImages(&assigned);
    list.UseAssignedImages();
    // Two images were there already, so the blank takes index 2 and the arrows 3 and 4.
    EXPECT_EQ(assigned.Count(), 5);
    EXPECT_EQ(list.UpImageIndex(), 3);
    EXPECT_EQ(list.DownImageIndex(), 4);
    list.HeaderClick(0);
    EXPECT_EQ(list.ColumnImageIndex(0), 3);
}

}  // namespace

}  // namespace orvanta
