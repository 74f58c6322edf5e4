// A collection tagged in Cyrillic, Greek, Japanese and Chinese: the window
// shows each text in its own script and tells, in a tool tip and a column the
// user can show, how the player gets it; the name lists, the sort and the
// filter go by the texts shown.

#include <QHeaderView>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>

#include "WindowTesting.h"
#include "import/PathImport.h"
#include "import/TagReading.h"
#include "platform/MediaLength.h"
#include "support/CliProcess.h"
#include "support/OwnScriptSongs.h"
#include "support/Utf8Locale.h"
#include "tags/ID3Engine.h"
#include "ui/MainControls.h"
#include "ui/NameListView.h"
#include "ui/SortListViews.h"

namespace orvanta {

namespace {

using Texts = std::vector<std::string>;

std::string Utf8(const QVariant& Value) { return Value.toString().toStdString(); }

class OwnScriptTest : public ProgramTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(locale.Active()) << locale.Problem();
        WriteOwnScriptSongs(Music / "songs");
        const std::unique_ptr<TID3Engine> engine = ImportTagEngine();
        TMpg123MediaLength media;
        const TPathImportReport report = ImportPaths(Library.Library(), *engine, media, {(Music / "songs").string()});
        ASSERT_TRUE(report.Failures.empty());
        Start();
    }
    QAbstractItemModel& Songs() { return *Main().SongList->model(); }
    // The row whose Name cell shows Title; -1 when none does.
    int RowOf(const std::string& Title) {
        for (int row = 0; row < Songs().rowCount(); ++row)
            if (Utf8(Songs().index(row, slName).data()) == Title) return row;
        return -1;
    }
    std::string Cell(int Row, int Column, int Role = Qt::DisplayRole) {
        return Utf8(Songs().index(Row, Column).data(Role));
    }
    // Each entry of a name list as it shows, top to bottom.
    Texts Entries(TNameListView& List, int Role = Qt::DisplayRole) {
        Texts shown;
        for (int row = 0; row < List.model()->rowCount(); ++row)
            shown.push_back(Utf8(List.model()->index(row, 0).data(Role)));
        return shown;
    }
    Texts ShownTitles() {
        Texts titles;
        for (int row = 0; row < Songs().rowCount(); ++row) titles.push_back(Cell(row, slName));
        return titles;
    }

    Utf8Locale locale;
    TempDir Music;
};

TEST_F(OwnScriptTest, CellsShowTheTagsTextsAndTellWhatThePlayerGets) {
    const int peter = RowOf("Петя и волк");
    ASSERT_GE(peter, 0);
    EXPECT_EQ(Cell(peter, slAlbum), "Балеты");
    EXPECT_EQ(Cell(peter, slArtist), "Пётр Ильич Чайковский");
    EXPECT_EQ(Cell(peter, slGenre), "Classical");
    const std::string tip = Cell(peter, slArtist, Qt::ToolTipRole);
    EXPECT_EQ(tip.substr(0, tip.find('\n')), "On the player: Pëtr Il'ich Chaykovskiy");
    // A cell that is Latin-1 already has nothing to tell of the player.
    EXPECT_EQ(Cell(peter, slGenre, Qt::ToolTipRole).find("On the player"), std::string::npos);
    // Each song shows its own spelling of the artist row it shares.
    EXPECT_EQ(Cell(RowOf("红豆"), slArtist), "王菲");
    EXPECT_EQ(Cell(RowOf("Rain"), slArtist), "王飛");
    // The column of the titles on the player, hidden until the header's menu shows it.
    QHeaderView& header = *Main().SongList->header();
    EXPECT_TRUE(header.isSectionHidden(slPlayerName));
    Main().ShowPlayerNames1->trigger();
    EXPECT_FALSE(header.isSectionHidden(slPlayerName));
    EXPECT_EQ(Cell(RowOf("花束を君に"), slPlayerName), "Hanataba o Kimi ni");
    EXPECT_EQ(Cell(RowOf("Waterloo"), slPlayerName), "Waterloo");
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
}

TEST_F(OwnScriptTest, NameListsShowTheSpellingMostOfTheSongsCarryInTheOrderOfTheTextsShown) {
    // By the texts shown, under the locale: Latin, Greek, Cyrillic, then Han
    // (by the player's spellings Zappa would come last).
    EXPECT_EQ(Entries(*Main().ArtistList), (Texts{"All (7)", "Zappa (1)", "Μίκης Θεοδωράκης (1)",
                                                  "Пётр Ильич Чайковский (1)", "宇多田ヒカル (1)", "王菲 (3)"}));
    const Texts tips = Entries(*Main().ArtistList, Qt::ToolTipRole);
    EXPECT_EQ(tips[5], "On the player: Wang Fei");
    EXPECT_EQ(tips[1], "Zappa");
    // The terminal lists the same texts in the same order.
    TCliSandbox terminal;
    std::filesystem::copy_file(Library.DatabasePath(), terminal.DatabasePath());
    const TCliResult listed = terminal.Run({"artists", "--tag-texts"});
    ASSERT_EQ(listed.ExitCode, 0) << listed.Err;
    std::string shown;  // without the window's counts
    for (const std::string& entry : Entries(*Main().ArtistList)) shown += entry.substr(0, entry.rfind(" (")) + "\n";
    EXPECT_EQ(listed.Out, shown);
}

TEST_F(OwnScriptTest, ASortByAColumnGoesByTheTextsShown) {
    Main().SongList->HeaderClick(slArtist);
    const Texts titles = ShownTitles();
    ASSERT_EQ(titles.size(), 7U);
    EXPECT_EQ(titles.front(), "Waterloo");  // Zappa
    EXPECT_EQ(titles[1], "Καλημέρα");       // Μίκης Θεοδωράκης
    EXPECT_EQ(titles[2], "Петя и волк");    // Пётр Ильич Чайковский
}

TEST_F(OwnScriptTest, TheFilterFindsATextInItsOwnScriptAndInThePlayersLetters) {
    struct Case {
        const char* Typed;
        Texts Shown;
    };
    const Case cases[] = {
        {"chaykovsk", {"Петя и волк"}},
        {"Чайков", {"Петя и волк"}},
        {"чайковский", {"Петя и волк"}},  // without regard to case
        {"καλημερα", {"Καλημέρα"}},       // nor to accents
        {"wang fei", {"传奇", "红豆", "Rain"}},
        {"唱游", {"传奇", "红豆"}},
    };
    for (const Case& c : cases) {
        Main().SongFilter->clear();
        Main().SongFilter->insert(QString::fromUtf8(c.Typed));
        Texts shown = ShownTitles();
        std::sort(shown.begin(), shown.end());
        Texts expected = c.Shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << c.Typed;
    }
}

}  // namespace

}  // namespace orvanta
