/*
 * Turns query results into the fields of the player's list and song files, streaming each row
 * straight into the file object. A count from its own statement precedes each run of records or
 * ids, so the two statements must select the same rows. Closing the file is left to the caller.
 */
#include "device_export/DeviceFiles.h"

#include <string>

#include "database/SongColumns.h"
#include "database/sqlite3dll.h"
#include "device_export/DeviceFile.h"

namespace {

// Column 0 of the statement's single row.
std::int64_t QueryCount(TSqliteDatabase& Database, const std::string& SQL) {
    const auto result = Database.OpenQuery(SQL);
    return result->ColumnInteger(0);
}

// A count of ids, then the ids, as two statements return them.
void WriteIdList(TSqliteDatabase& Database, std::string_view CountSQL, std::string_view ListSQL, const std::string& Id,
                 TDeviceFile& File) {
    // The id's text completes both statements, so count and list share one condition: for id 7,
    // each ends in 7.
    File.WriteInteger(QueryCount(Database, std::string(CountSQL) + Id));
    const auto list = Database.OpenQuery(std::string(ListSQL) + Id);
    for (; !list->AtEnd(); list->NextRow()) File.WriteInteger(list->ColumnInteger(0));
}

}  // namespace

void WriteListFile(TSqliteDatabase& Database, const TListFileStatements& Statements, TDeviceFile& File) {
    File.WriteInteger(QueryCount(Database, std::string(Statements.Count)));
    const auto records = Database.OpenQuery(std::string(Statements.Records));
    for (; !records->AtEnd(); records->NextRow()) {
        File.WriteInteger(records->ColumnInteger(ncId));
        // The id's own text goes into the statements, as the database gives it.
        const std::string id = records->ColumnText(ncId);
        WriteIdList(Database, Statements.FirstListCount, Statements.FirstList, id, File);
        WriteIdList(Database, Statements.SecondListCount, Statements.SecondList, id, File);
        File.WriteText(records->ColumnText(ncName));
    }
}

void WriteSongsFile(TSqliteDatabase& Database, TDeviceFile& File) {
    File.WriteInteger(QueryCount(Database, std::string(kSongCountStatement)));
    const auto songs = Database.OpenQuery(std::string(kSongRecordsStatement));
    for (; !songs->AtEnd(); songs->NextRow()) {
        // The order is part of the format: PlayerIndexSongs reads an id, passes over five integers
        // and then takes the title, so a field added or moved here would break it.
        File.WriteInteger(songs->ColumnInteger(scId));
        File.WriteInteger(songs->ColumnInteger(scTrack));
        File.WriteInteger(songs->ColumnInteger(scGenre));
        File.WriteInteger(songs->ColumnInteger(scArtist));
        File.WriteInteger(songs->ColumnInteger(scAlbum));
        File.WriteInteger(songs->ColumnInteger(scLength));
        File.WriteText(songs->ColumnText(scName));
    }
}
