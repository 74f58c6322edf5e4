/*
 * Keeps one file size per song id in a side table and lists the songs that have none there. Both
 * writers create the table when needed, so they work on a library without it. The listing only
 * looks whether the table exists and creates nothing.
 */
#include "database/SongSizes.h"

#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"

namespace orvanta {

// Song is the primary key, which is what lets the writers' INSERT OR REPLACE overwrite an earlier
// size instead of adding a second row.
void EnsureSongSizeTable(TSqliteDatabase& Database) {
    Database.RunStatement("CREATE TABLE IF NOT EXISTS SongSizes (Song INTEGER PRIMARY KEY, Size INTEGER NOT NULL)");
}

void WriteFileSize(TSqliteDatabase& Database, const std::string& FileName, const std::string& Directory,
                   std::uint64_t Size) {
    EnsureSongSizeTable(Database);
    // The ids come from Songs itself: a file with rows 4 and 9 gets two sizes, and a file with no
    // row gets none, without an error.
    TSqliteStatement(Database,
                     "INSERT OR REPLACE INTO SongSizes (Song, Size) SELECT id, ? FROM Songs WHERE Directory = ? AND "
                     "FileName = ?")
        .Run({static_cast<std::int64_t>(Size), Directory, FileName});
}

void WriteSongSize(TSqliteDatabase& Database, std::int64_t Id, std::uint64_t Size) {
    EnsureSongSizeTable(Database);
    TSqliteStatement(Database, "INSERT OR REPLACE INTO SongSizes (Song, Size) VALUES (?, ?)")
        .Run({Id, static_cast<std::int64_t>(Size)});
}

void ForEachSongWithoutSize(TSqliteDatabase& Database,
                            const std::function<void(std::int64_t Id, const std::string& Path)>& Visit) {
    // A statement that names a table the library lacks cannot be prepared, so without SongSizes
    // the plain query takes every song.
    const bool has_sizes = HasTable(Database, "SongSizes");
    const auto rows = has_sizes ? Database.OpenQuery(
                                      "SELECT id, Directory, FileName FROM Songs WHERE id NOT IN (SELECT Song FROM "
                                      "SongSizes) ORDER BY id")
                                : Database.OpenQuery("SELECT id, Directory, FileName FROM Songs ORDER BY id");
    std::string path;
    for (; !rows->AtEnd(); rows->NextRow()) {
        path = rows->ColumnText(1);
        path += rows->ColumnText(2);
        // The path is one string refilled for each row, so Visit must copy what it wants to keep.
        // The query is still open while Visit runs.
        Visit(rows->ColumnInteger(0), path);
    }
}

// An index of that name does not count. Names are compared with case, so Name must be spelled as
// the table was created.
bool HasTable(TSqliteDatabase& Database, const std::string& Name) {
    return TSqliteStatement(Database, "SELECT 1 FROM sqlite_master WHERE name = ? AND type IN ('table', 'view')")
        .QueryInteger({Name})
        .has_value();
}

}  // namespace orvanta
