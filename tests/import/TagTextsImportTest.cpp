// The tags' own texts beside the library's Latin-1 ones: what the import,
// Update from Files, a save of tags and a removal keep of them, and that the
// four tables stay as any SQLite tool knows them.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/Utf8Text.h"
#include "database/SongRemoval.h"
#include "database/TagTexts.h"
#include "database/sqlite3dll.h"
#include "import/ImportFixture.h"
#include "import/LibraryUpdate.h"
#include "import/PathImport.h"
#include "import/SongEdit.h"
#include "support/OwnScriptSongs.h"

namespace orvanta {

namespace {

// Of each song (by file name) its own texts, as the library keeps them.
using TOwnTexts = std::map<std::string, TSongTagTexts>;

TOwnTexts ReadOwnTexts(const std::string& DatabasePath) {
    TSqliteDatabase database(DatabasePath);
    TOwnTexts texts;
    auto rows = database.OpenQuery(
        "SELECT Songs.FileName, SongTagTexts.Title, SongTagTexts.Artist, SongTagTexts.Album, SongTagTexts.Genre "
        "FROM SongTagTexts JOIN Songs ON Songs.id = SongTagTexts.Song");
    for (; !rows->AtEnd(); rows->NextRow())
        texts[rows->ColumnText(0)] = {rows->ColumnText(1), rows->ColumnText(2), rows->ColumnText(3),
                                      rows->ColumnText(4)};
    return texts;
}

std::int64_t Count(const std::string& DatabasePath, const TStatementText& SQL) {
    TSqliteDatabase database(DatabasePath);
    return database.OpenQuery(SQL)->ColumnInteger(0);
}

class TagTextsImport : public ImportTest {
protected:
    void ImportAll() {
        WriteOwnScriptSongs(FMusic / "songs");
        const TPathImportReport report =
            ImportPaths(FLibrary.Library(), FEngine, FMedia, {(FMusic / "songs").string()});
        for (const TImportFailure& failure : report.Failures) ADD_FAILURE() << failure.Message;
    }
    std::string Path(const std::string& File) const { return (FMusic / "songs" / File).string(); }
};

TEST_F(TagTextsImport, EachTextBeyondLatin1IsKeptBesideItsLatinSpelling) {
    ImportAll();
    const TOwnTexts own = ReadOwnTexts(FLibrary.DatabasePath());
    // Every text that is not Latin-1 is kept as the tag has it; a Latin-1
    // one is not (empty), and a song of Latin-1 texts alone has no row.
    const TOwnTexts expected = {
        {"peter.mp3", {"Петя и волк", "Пётр Ильич Чайковский", "Балеты", ""}},
        {"kalimera.mp3", {"Καλημέρα", "Μίκης Θεοδωράκης", "Ζορμπάς", "Λαϊκό"}},
        {"hanataba.mp3", {"花束を君に", "宇多田ヒカル", "", ""}},
        {"hongdou.mp3", {"红豆", "王菲", "唱游", ""}},
        {"chuanqi.mp3", {"传奇", "王菲", "唱游", ""}},
        {"rain.mp3", {"", "王飛", "", ""}},
    };
    EXPECT_EQ(own, expected);
    // The player's spellings are in the four tables; the two artists the
    // player spells alike are one row.
    std::vector<std::string> artists;
    for (const NameRow& row : ReadNames("Artist")) artists.push_back(Utf8FromLatin1(row.Name));
    std::sort(artists.begin(), artists.end());
    EXPECT_EQ(artists, (std::vector<std::string>{"Míkis Theodhorákis", "Pëtr Il'ich Chaykovskiy", "Utada Hikaru",
                                                 "Wang Fei", "Zappa"}));
}

TEST_F(TagTextsImport, TheFourTablesKeepTheirColumnsAndTheFileStaysSound) {
    ImportAll();
    TSqliteDatabase database(FLibrary.DatabasePath());
    const std::map<std::string, std::string> columns = {
        {"Songs", "id,Album,Artist,Genre,Track,Length,Name,FileName,Directory"},
        {"Album", "id,Name"},
        {"Artist", "id,Name"},
        {"Genre", "id,Name"}};
    for (const auto& [table, names] : columns) {
        auto rows = database.OpenQuery("SELECT group_concat(name) FROM pragma_table_info(?)", {table});
        EXPECT_EQ(rows->ColumnText(0), names) << table;
    }
    EXPECT_EQ(database.OpenQuery("PRAGMA integrity_check")->ColumnText(0), "ok");
}

TEST_F(TagTextsImport, ALibraryOfLatin1TextsHasNoOwnTexts) {
    WriteUnicodeSong(FMusic / "a.mp3", "Café", "Zappa", "Über", "Rock");
    ImportPaths(FLibrary.Library(), FEngine, FMedia, {(FMusic / "a.mp3").string()});
    ASSERT_EQ(ReadSongs().size(), 1U);
    TSqliteDatabase database(FLibrary.DatabasePath());
    EXPECT_FALSE(HoldsTagTexts(database));
}

TEST_F(TagTextsImport, RemovingASongRemovesItsOwnTexts) {
    ImportAll();
    std::vector<std::int64_t> ids;
    for (const SongRow& song : ReadSongs())
        if (song.FileName == "peter.mp3" || song.FileName == "rain.mp3") ids.push_back(song.Id);
    ASSERT_EQ(RemoveSongs(FLibrary.Library(), ids), 2);
    const TOwnTexts own = ReadOwnTexts(FLibrary.DatabasePath());
    EXPECT_FALSE(own.contains("peter.mp3"));
    EXPECT_FALSE(own.contains("rain.mp3"));
    EXPECT_EQ(own.size(), 4U);
    EXPECT_EQ(Count(FLibrary.DatabasePath(), "SELECT COUNT(*) FROM SongTagTexts"), 4);
    // A song removed by another program (the sqlite3 shell) takes its texts too.
    TSqliteDatabase(FLibrary.DatabasePath()).RunStatement("DELETE FROM Songs WHERE FileName = 'kalimera.mp3'");
    EXPECT_EQ(Count(FLibrary.DatabasePath(), "SELECT COUNT(*) FROM SongTagTexts"), 3);
}

TEST_F(TagTextsImport, UpdateFromFilesFillsALibraryMadeBeforeTheOwnTexts) {
    ImportAll();
    const TOwnTexts imported = ReadOwnTexts(FLibrary.DatabasePath());
    {
        // The library as it was before it kept own texts.
        TSqliteDatabase database(FLibrary.DatabasePath());
        database.RunStatement("DROP TRIGGER SongTagTextsGo");
        database.RunStatement("DROP TABLE SongTagTexts");
    }
    const TUpdateReport report = UpdateFromFiles(FLibrary.Library(), FEngine, FMedia);
    EXPECT_TRUE(report.Failures.empty());
    EXPECT_EQ(ReadOwnTexts(FLibrary.DatabasePath()), imported);
}

// A title taken from a file name in another script is kept in its script
// too, as a title frame of it would be, and stays so through an update.
TEST_F(TagTextsImport, ATitleFromTheFileNameIsKeptInItsOwnScriptToo) {
    WriteMp3(FMusic / "Кино.mp3", Frames48k(20));
    ImportPaths(FLibrary.Library(), FEngine, FMedia, {(FMusic / "Кино.mp3").string()});
    ASSERT_EQ(ReadSongs().size(), 1U);
    EXPECT_EQ(ReadSongs()[0].Name, "Kino");
    EXPECT_EQ(ReadOwnTexts(FLibrary.DatabasePath())["Кино.mp3"], (TSongTagTexts{"Кино", "", "", ""}));
    EXPECT_TRUE(UpdateFromFiles(FLibrary.Library(), FEngine, FMedia).Updated.empty());
}

TEST_F(TagTextsImport, SavedTagsKeepTheOwnTextsCurrent) {
    ImportAll();
    // A Latin title in place of a Cyrillic one: the own title goes, the rest stays.
    TSongEditReport report = SaveTags(FLibrary.Library(), FEngine, {Path("peter.mp3")}, {.Title = "Peter"});
    ASSERT_EQ(report.Saved.size(), 1U);
    TOwnTexts own = ReadOwnTexts(FLibrary.DatabasePath());
    EXPECT_EQ(own["peter.mp3"], (TSongTagTexts{"", "Пётр Ильич Чайковский", "Балеты", ""}));
    // A Greek genre on a song whose texts were all Latin-1: it gets a row.
    report = SaveTags(FLibrary.Library(), FEngine, {Path("waterloo.mp3")}, {.Genre = "Ρεμπέτικο"});
    ASSERT_EQ(report.Saved.size(), 1U);
    own = ReadOwnTexts(FLibrary.DatabasePath());
    EXPECT_EQ(own["waterloo.mp3"], (TSongTagTexts{"", "", "", "Ρεμπέτικο"}));
    // Every text Latin-1 again: no row.
    report = SaveTags(FLibrary.Library(), FEngine, {Path("waterloo.mp3")}, {.Genre = "Pop"});
    ASSERT_EQ(report.Saved.size(), 1U);
    EXPECT_FALSE(ReadOwnTexts(FLibrary.DatabasePath()).contains("waterloo.mp3"));
}

}  // namespace

}  // namespace orvanta
