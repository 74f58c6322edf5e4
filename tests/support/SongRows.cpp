/*
 * Puts songs into a library's tables and reads rows back as plain structs. InsertSongs turns each
 * song's names into ids and passes the finished row to InsertSongRow, which works on the caller's
 * connection and so inside its transaction. The other functions open the database by path
 * themselves, so they share nothing but the file.
 */
#include "support/SongRows.h"

#include <stdexcept>

#include "database/NameRows.h"
#include "database/SongColumns.h"
#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"

namespace orvanta {

void InsertSongRow(TSqliteDatabase& Database, const TSongRow& Row) {
    // No column list is given, so the nine values must stay in the table's own order.
    TSqliteStatement(Database, "INSERT INTO Songs VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .Run({Row.Id.Value(), Row.Album, Row.Artist, Row.Genre, Row.Track.Value(), Row.Length.Value(), Row.Name,
              Row.FileName, Row.Directory});
}

void InsertSongs(const std::string& DatabasePath, const std::vector<TSongRecord>& Songs) {
    TSqliteDatabase database(DatabasePath);
    // The write lock at once: a program that writes meanwhile (the window's
    // own fill of song sizes, say) is waited for, not raced.
    database.RunStatement("BEGIN IMMEDIATE");
    // The name rows go through the same connection, so they are committed together with the songs;
    // an exception leaves before COMMIT.
    for (const TSongRecord& song : Songs) {
        TSongRow row;
        row.Album = FindOrInsertName(database, TNameTable::Album, song.Album);
        row.Artist = FindOrInsertName(database, TNameTable::Artist, song.Artist);
        row.Genre = FindOrInsertName(database, TNameTable::Genre, song.Genre);
        row.Track = song.Track;
        // Where std::int64_t is long, a long long would match the int and std::int64_t
        // constructors of TColumnValue equally well and not compile.
        row.Length = static_cast<std::int64_t>(song.Length);
        row.Name = song.Name;
        row.FileName = song.FileName;
        row.Directory = song.Directory;
        InsertSongRow(database, row);
    }
    database.RunStatement("COMMIT");
}

std::vector<TStoredSong> ReadSongs(const std::string& DatabasePath) {
    TSqliteDatabase database(DatabasePath);
    std::vector<TStoredSong> rows;
    // Columns count from 0: the nine that InsertSongRow fills are 0 to 8, which puts typeof(Track)
    // at 9.
    constexpr int kTrackType = static_cast<int>(kSongColumnNames.size());  // the column after the table's
    for (auto cursor = database.OpenQuery("SELECT *, typeof(Track) FROM Songs ORDER BY id"); !cursor->AtEnd();
         cursor->NextRow()) {
        TStoredSong row;
        row.Id = cursor->ColumnInteger(scId);
        row.Album = cursor->ColumnInteger(scAlbum);
        row.Artist = cursor->ColumnInteger(scArtist);
        row.Genre = cursor->ColumnInteger(scGenre);
        row.Track = cursor->ColumnText(scTrack);
        row.Length = cursor->ColumnInteger(scLength);
        row.Name = cursor->ColumnText(scName);
        row.FileName = cursor->ColumnText(scFileName);
        row.Directory = cursor->ColumnText(scDirectory);
        row.TrackType = cursor->ColumnText(kTrackType);
        rows.push_back(row);
    }
    return rows;
}

std::vector<TNameRow> ReadNames(const std::string& DatabasePath, TNameTable Table) {
    TSqliteDatabase database(DatabasePath);
    std::vector<TNameRow> rows;
    for (auto cursor = database.OpenQuery("SELECT * FROM " + NameTableName(Table) + " ORDER BY id"); !cursor->AtEnd();
         cursor->NextRow())
        rows.push_back({cursor->ColumnInteger(ncId), cursor->ColumnText(ncName)});
    return rows;
}

std::vector<TNameRow> ReadNames(const std::string& DatabasePath, const std::string& Table) {
    // The match is exact, so "album" throws, and does so before the database is opened.
    for (const TNameTable table : {TNameTable::Album, TNameTable::Artist, TNameTable::Genre})
        if (NameTableName(table).Text() == Table) return ReadNames(DatabasePath, table);
    throw std::invalid_argument("no name table " + Table);
}

}  // namespace orvanta
