#include "browser/NameLookups.h"

#include "database/SongColumns.h"
#include "database/sqlite3dll.h"

namespace {

const std::string kNoName;

}  // namespace

TNameLookups::TNameLookups(TSqliteDatabase& Database) : FDatabase(Database) {}

const std::string& TNameLookups::AlbumName(std::int32_t Id) { return Lookup(FAlbums, Id); }

const std::string& TNameLookups::ArtistName(std::int32_t Id) { return Lookup(FArtists, Id); }

const std::string& TNameLookups::GenreName(std::int32_t Id) { return Lookup(FGenres, Id); }

const std::string& TNameLookups::Lookup(TNameTable& Table, std::int32_t Id) {
    if (!Table.Loaded) {
        // A table that cannot be read raises here, at the first song that
        // needs it, as the lookup by id would.
        auto Rows = FDatabase.OpenQuery(Table.SQL);
        while (!Rows->AtEnd()) {
            // Should ids repeat, the first row in table order wins, as it
            // does for a lookup by id.
            Table.Names.try_emplace(Rows->ColumnInteger(ncId), Rows->ColumnText(ncName));
            Rows->NextRow();
        }
        Table.Loaded = true;
    }
    const auto Found = Table.Names.find(Id);
    return Found == Table.Names.end() ? kNoName : Found->second;
}
