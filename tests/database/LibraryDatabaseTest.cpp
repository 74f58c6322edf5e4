/*
 * Exercises the library's file from its path to its tables, on real SQLite databases in temporary
 * folders. The tests make the file through EnsureLibraryDatabase first and only then open it with
 * TSqliteDatabase, the order in which a program starting up needs them. They cover a file that is
 * missing, one that exists without tables, several callers racing to make the same one, and
 * folders that must be made on the way. The quoting of text for SQL statements is checked apart,
 * without a database.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "database/LibraryPath.h"
#include "database/LibrarySchema.h"
#include "database/SongColumns.h"
#include "database/SqlText.h"
#include "database/sqlite3dll.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

// ProgramFolder must end in a separator, since the file name is appended to it directly. The
// assertion comes first because these paths hold only for a portable build.
TEST(LibraryDatabaseTest, PortablePathIsProgramFolderPlusFileName) {
    ASSERT_TRUE(PortableBuild());
    const std::string path = LibraryDatabasePath();
    EXPECT_EQ(path, ProgramFolder() + "Database.db");
    EXPECT_EQ(ProgramLibrary().DatabasePath(), path);
    EXPECT_EQ(TLibraryLocation::AtPath("/x/Database.db").DatabasePath(), "/x/Database.db");
}

TEST(LibraryDatabaseTest, MissingFileIsCreatedWithItsTables) {
    TempDir dir;
    const std::string path = dir.Folder() + "Database.db";
    EnsureLibraryDatabase(path);
    TSqliteDatabase db(path);
    for (const TNameTable table : {TNameTable::Genre, TNameTable::Artist, TNameTable::Album}) {
        // A Null id makes SQLite assign the next one, which is 1 in an empty table. An opened
        // query already stands on its first row, so a column can be read without NextRow.
        db.RunStatement("INSERT INTO " + NameTableName(table) + " VALUES (Null, '')");
        auto cursor = db.OpenQuery("SELECT id FROM " + NameTableName(table));
        EXPECT_EQ(cursor->ColumnInteger(0), 1) << NameTableName(table).Text();  // the first id is 1
    }
    // Both tracks are given as quoted text. The column's integer affinity turns '7' into a number,
    // but '3/12' is not one and is kept as text.
    db.RunStatement("INSERT INTO Songs VALUES (Null, 1, 1, 1, '7', 59, 'T', 'a.mp3', '/m/')");
    db.RunStatement("INSERT INTO Songs VALUES (Null, 1, 1, 1, '3/12', 0, 'U', 'b.mp3', '/m/')");
    auto cursor = db.OpenQuery("SELECT typeof(Track), id FROM Songs ORDER BY id");
    EXPECT_EQ(cursor->ColumnText(0), "integer");  // a whole number becomes an integer
    cursor->NextRow();
    EXPECT_EQ(cursor->ColumnText(0), "text");
    EXPECT_EQ(cursor->ColumnInteger(1), 2);
    // Integer affinity: quoted and bare ids match alike.
    auto quoted = db.OpenQuery("SELECT COUNT(*) FROM Songs WHERE Genre = '1'");
    EXPECT_EQ(quoted->ColumnInteger(0), 2);
}

// SQLite takes a file of zero bytes as a valid empty database, so opening it works and only the
// query for Songs fails. EnsureLibraryDatabase makes tables only when the file is missing; a file
// already there stays as it is.
TEST(LibraryDatabaseTest, ExistingFileWithoutTablesIsLeftAlone) {
    TempDir dir;
    const std::string path = dir.Folder() + "Database.db";
    WriteFile(path, "");
    EnsureLibraryDatabase(path);
    TSqliteDatabase db(path);
    EXPECT_THROW(db.OpenQuery("SELECT * FROM Songs ORDER BY Name"), ESqliteException);
}

TEST(SqlTextTest, EscapeCharDoublesSingleQuotesOnly) {
    EXPECT_EQ(EscapeChar(""), "");
    EXPECT_EQ(EscapeChar("Guns N' Roses"), "Guns N'' Roses");
    EXPECT_EQ(EscapeChar("''"), "''''");
    EXPECT_EQ(EscapeChar("\"a\\b\""), "\"a\\b\"");
    EXPECT_EQ(SqlLiteral("it's"), "'it''s'");
}

}  // namespace

namespace {

// Programs started together on a fresh install: each sees either no library
// or a complete one, and no half-made file is left behind.
TEST(LibraryDatabaseTest, ProgramsStartingTogetherAllFindTheTables) {
    // Whether the starts really collide depends on timing, so the race is run five times, each in
    // a fresh folder where nothing exists yet.
    for (int round = 0; round < 5; ++round) {
        TempDir dir;
        const std::string path = dir.Folder() + "data/orvanta/Database.db";
        std::vector<std::string> failures(8);
        std::vector<std::thread> programs;
        for (std::size_t i = 0; i < failures.size(); ++i)
            programs.emplace_back([&, i] {
                // Each thread writes only its own entry of failures, whose size is fixed
                // beforehand, so no lock is needed. The exception has to be caught here, since one
                // that leaves a thread ends the whole process.
                try {
                    EnsureLibraryDatabase(path);
                    TSqliteDatabase db(path);
                    db.OpenQuery("SELECT * FROM Songs ORDER BY Name");
                } catch (const std::exception& error) {
                    failures[i] = error.what();
                }
            });
        // All threads must have ended before the failures are read and the folder is listed; until
        // then a temporary file could rightly be there.
        for (auto& program : programs) program.join();
        for (const std::string& failure : failures) EXPECT_EQ(failure, "") << "round " << round;
        // No half-made library is left beside the real one.
        for (const auto& entry : std::filesystem::directory_iterator(dir / "data/orvanta"))
            EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path();
        EXPECT_TRUE(std::filesystem::exists(path));
    }
}

// Several levels are missing at once and all must be made. The rights are checked on the innermost
// folder, which must be 0700: full access for the owner and none for the group or others.
TEST(LibraryDatabaseTest, MissingFoldersAreCreatedForTheUserAlone) {
    TempDir dir;
    const std::string path = dir.Folder() + "home/.local/share/orvanta/Database.db";
    EnsureLibraryDatabase(path);
    EXPECT_TRUE(std::filesystem::exists(path));
    const auto rights = std::filesystem::status(dir / "home/.local/share/orvanta").permissions();
    EXPECT_EQ(rights, std::filesystem::perms::owner_all);
}

}  // namespace

}  // namespace orvanta
