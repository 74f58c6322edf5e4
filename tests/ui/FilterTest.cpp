// The song list's filter field, the status bar's song count and the rows'
// tool tips, through real typing and clicks.

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "ui/NameListView.h"
#include "ui/SortListViews.h"

namespace orvanta {

using Texts = std::vector<std::string>;

namespace {

class FilterTest : public ProgramTest {
protected:
    void SetUp() override {
        // \xC9 and \xE9 are the Latin-1 capital and small e acute.
        InsertSongs(Library.DatabasePath(), {{"Caf\xE9 Society", "1", "Night", "Mary_Jane", "Jazz"},
                                             {"Morning", "2", "\xC9T\xC9", "Larks", "Pop"},
                                             {"Highway", "3", "Roads", "The Band", "Rock"},
                                             {"Rain", "4", "Night", "Larks", "Rock"},
                                             {"Zero", "5", "Other", "Nobody", "Acid"}});
        Start();
    }
    Texts Shown() { return ColumnTexts(*Main().SongList, 0); }
    // Types text into the filter field afresh: key by key where the test
    // library can press the keys (ASCII), as one input otherwise.
    void Type(const QString& text) {
        Main().SongFilter->clear();
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii)
            QTest::keyClicks(Main().SongFilter, text);
        else
            Main().SongFilter->insert(text);
    }
    QString Count() { return Main().SongCountPanel->text(); }
};

TEST_F(FilterTest, TypingNarrowsTheSongsToThoseWhoseTextsContainIt) {
    EXPECT_EQ(Count(), "5 songs");
    struct Case {
        QString Typed;
        Texts Shown;
    };
    const Case cases[] = {
        {"night", {"Caf\xE9 Society", "Rain"}},                 // the album
        {"LARKS", {"Morning", "Rain"}},                         // the artist, any case
        {"rock", {"Highway", "Rain"}},                          // the genre
        {"y_j", {"Caf\xE9 Society"}},                           // an underscore is a character like any other
        {QString::fromLatin1("CAF\xC9"), {"Caf\xE9 Society"}},  // Latin-1 capitals
        {QString::fromLatin1("\xE9t\xE9"), {"Morning"}},
        {"cafe", {"Caf\xE9 Society"}},  // accents are not looked at
        {"ete", {"Morning"}},
        {QString::fromUtf8("Ларкс"), {"Morning", "Rain"}},  // another script, as the library spells it
        {QString::fromUtf8("✓"), {}},                       // what has no Latin spelling is in no song
    };
    for (const Case& c : cases) {
        Type(c.Typed);
        EXPECT_EQ(Shown(), c.Shown) << c.Typed.toStdString();
    }
    Type("ni");
    EXPECT_EQ(Count(), "3 of 5 songs");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    Main().SongFilter->setFocus();
    QTest::keyClick(Main().SongFilter, Qt::Key_Escape);
    EXPECT_EQ(Shown(), (Texts{"Caf\xE9 Society", "Highway", "Morning", "Rain", "Zero"}));
    EXPECT_EQ(Count(), "5 songs");
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
}

TEST_F(FilterTest, TheFilterNarrowsTheNameListChoiceAndStaysThroughRefills) {
    Type("r");
    Main().GenreListSelectItem(Main().GenreList, "Rock", true);
    EXPECT_EQ(Shown(), (Texts{"Highway", "Rain"}));
    Type("ai");
    EXPECT_EQ(Shown(), (Texts{"Rain"}));
    EXPECT_EQ(Count(), "1 of 5 songs");
    Main().UpdateDatabaseView();  // all songs again, the filter still on
    EXPECT_EQ(Shown(), (Texts{"Rain"}));
    InsertSongs(Library.DatabasePath(), {{"Rainbow", "1", "X", "Y", "Z"}});
    Main().UpdateDatabaseView();
    EXPECT_EQ(Shown(), (Texts{"Rain", "Rainbow"}));
    EXPECT_EQ(Count(), "2 of 6 songs");
}

TEST_F(FilterTest, SortingSortsTheShownSongsAndTheSelectionStaysWithItsSong) {
    Type("ro");  // Highway, Rain, Zero
    QHeaderView* header = Main().SongList->header();
    const auto click = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    click(0);
    click(0);  // Name, descending
    EXPECT_EQ(Shown(), (Texts{"Zero", "Rain", "Highway"}));
    EXPECT_EQ(Main().SongList->ColumnImageIndex(0), Main().SongList->DownImageIndex());
    Main().SongList->setCurrentIndex(Main().SongList->model()->index(1, 0));  // Rain
    Type("rai");
    EXPECT_EQ(Shown(), (Texts{"Rain"}));
    EXPECT_EQ(Main().SongList->currentIndex().row(), 0);
    Type("");
    EXPECT_EQ(Shown(), (Texts{"Zero", "Rain", "Morning", "Highway", "Caf\xE9 Society"}));
    EXPECT_EQ(CellBytes(*Main().SongList, Main().SongList->currentIndex().row(), 0), "Rain");
}

TEST_F(FilterTest, TheCountIsOfTheShownSongsAndTheWholeLibrary) {
    Main().ArtistListSelectItem(Main().ArtistList, "Larks", true);
    EXPECT_EQ(Count(), "2 of 5 songs");
    Main().ArtistListSelectItem(Main().ArtistList, "All", true);
    EXPECT_EQ(Count(), "5 songs");
}

TEST_F(FilterTest, EachSongsToolTipIsItsFilePath) {
    InsertSongs(Library.DatabasePath(),
                {{"With path", "1", "A", "B", "C", 1, "caf\xC3\xA9 <b>.mp3", "/home/me/Music/"}});
    Main().UpdateDatabaseView();
    Type("with path");
    const QVariant tip = Main().SongList->model()->data(Main().SongList->model()->index(0, 3), Qt::ToolTipRole);
    EXPECT_EQ(tip.toString(), QString::fromUtf8("/home/me/Music/caf\xC3\xA9 <b>.mp3"));  // file names are UTF-8 here
    // The name lists keep their entries' texts as tool tips.
    EXPECT_EQ(Main().GenreList->model()->data(Main().GenreList->model()->index(1, 0), Qt::ToolTipRole).toString(),
              "Acid");
}

}  // namespace

}  // namespace orvanta
