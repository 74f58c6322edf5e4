#include "device_export/ChosenLibrary.h"

#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"

namespace orvanta {

namespace {

// The library's tables (database/schema.sql) as temporary ones, with the
// indexes that decide the order of rows the index files read: by name, ties
// in the order of the rows. (The statements by a song's genre, artist or
// album read the rows in their order with or without an index.)
constexpr TStatementText kChosenTables =
    "CREATE TEMP TABLE ChosenSongs (id INTEGER PRIMARY KEY);"
    "CREATE TEMP TABLE Genre (id INTEGER PRIMARY KEY, Name TEXT);"
    "CREATE TEMP TABLE Artist (id INTEGER PRIMARY KEY, Name TEXT);"
    "CREATE TEMP TABLE Album (id INTEGER PRIMARY KEY, Name TEXT);"
    "CREATE TEMP TABLE Songs (id INTEGER PRIMARY KEY, Album INTEGER, Artist INTEGER, Genre INTEGER, Track INTEGER, "
    "Length INTEGER, Name TEXT, FileName TEXT, Directory TEXT);"
    "CREATE INDEX temp.GenreName ON Genre (Name);"
    "CREATE INDEX temp.ArtistName ON Artist (Name);"
    "CREATE INDEX temp.AlbumName ON Album (Name);"
    "CREATE INDEX temp.SongsName ON Songs (Name);";

constexpr TStatementText kChosenRows =
    // The chosen ids lead, each row looked up by its id: a choice of a few
    // songs of a large library reads only those rows.
    "INSERT INTO temp.Songs SELECT s.* FROM temp.ChosenSongs AS c CROSS JOIN main.Songs AS s ON s.id = c.id ORDER "
    "BY c.id;"
    "INSERT INTO temp.Genre SELECT n.* FROM (SELECT DISTINCT Genre AS id FROM temp.Songs) AS c CROSS JOIN main.Genre "
    "AS n ON n.id = c.id ORDER BY n.id;"
    "INSERT INTO temp.Artist SELECT n.* FROM (SELECT DISTINCT Artist AS id FROM temp.Songs) AS c CROSS JOIN "
    "main.Artist AS n ON n.id = c.id ORDER BY n.id;"
    "INSERT INTO temp.Album SELECT n.* FROM (SELECT DISTINCT Album AS id FROM temp.Songs) AS c CROSS JOIN main.Album "
    "AS n ON n.id = c.id ORDER BY n.id;";

}  // namespace

void ShowOnlySongs(TSqliteDatabase& Database, const std::vector<std::int64_t>& Ids) {
    // In memory: the tables live as long as the pass, and the library's
    // folder is not written.
    Database.RunStatement("PRAGMA temp_store = MEMORY");
    // Temporary tables only: the library's write lock is never taken.
    Database.RunStatement("BEGIN");
    try {
        Database.Execute(kChosenTables);
        TSqliteStatement add(Database, "INSERT INTO temp.ChosenSongs (id) VALUES (?)");
        for (const std::int64_t id : Ids) add.Run({id});
        Database.Execute(kChosenRows);
        Database.RunStatement("COMMIT");
    } catch (...) {
        try {
            Database.RunStatement("ROLLBACK");
        } catch (...) {
            // Nothing is left to undo.
        }
        throw;
    }
}

void ShowAllSongs(TSqliteDatabase& Database) noexcept {
    try {
        Database.Execute(
            "DROP TABLE IF EXISTS temp.Songs; DROP TABLE IF EXISTS temp.Genre; DROP TABLE IF EXISTS temp.Artist; "
            "DROP TABLE IF EXISTS temp.Album; DROP TABLE IF EXISTS temp.ChosenSongs;");
    } catch (...) {
        // A connection that cannot drop them is closed with them.
    }
}

}  // namespace orvanta
