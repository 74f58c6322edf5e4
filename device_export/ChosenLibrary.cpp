#include "device_export/ChosenLibrary.h"

#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"

namespace orvanta {

namespace {

// The library's tables and indexes (database/schema.sql), as temporary ones.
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
    "CREATE INDEX temp.SongsGenre ON Songs (Genre);"
    "CREATE INDEX temp.SongsArtist ON Songs (Artist);"
    "CREATE INDEX temp.SongsAlbum ON Songs (Album);"
    "CREATE INDEX temp.SongsName ON Songs (Name);";

constexpr TStatementText kChosenRows =
    // The chosen ids lead, each row looked up by its id: a choice of a few
    // songs of a large library reads only those rows.
    "INSERT INTO temp.Songs SELECT s.* FROM temp.ChosenSongs AS c CROSS JOIN main.Songs AS s ON s.id = c.id ORDER "
    "BY c.id;"
    "INSERT INTO temp.Genre SELECT * FROM main.Genre WHERE id IN (SELECT Genre FROM temp.Songs) ORDER BY id;"
    "INSERT INTO temp.Artist SELECT * FROM main.Artist WHERE id IN (SELECT Artist FROM temp.Songs) ORDER BY id;"
    "INSERT INTO temp.Album SELECT * FROM main.Album WHERE id IN (SELECT Album FROM temp.Songs) ORDER BY id;";

}  // namespace

void ShowOnlySongs(TSqliteDatabase& Database, const std::vector<std::int64_t>& Ids) {
    Database.Execute(kChosenTables);
    // Temporary tables only: the library's write lock is never taken.
    Database.RunStatement("BEGIN");
    try {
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
