#include "browser/NameLookups.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "database/SongColumns.h"
#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"

namespace orvanta {

namespace {

const std::string kNoName;

// Slots of the table of recent names of a large name table.
constexpr std::size_t kKeptNames = 4096;

}  // namespace

struct TNameLookups::TNameTable {
    TNameTable(TSqliteDatabase& Database, orvanta::TNameTable Table)
        : Name(NameTableName(Table)), ById(Database, "Select Name From " + Name + " Where id = ?") {}

    struct TSlot {
        std::optional<std::int32_t> Id;
        std::string Name;
    };
    TStatementText Name;
    bool Sized = false;
    bool Whole = false;
    std::unordered_map<std::int64_t, std::string> Names;  // a table read whole
    TSqliteStatement ById;                                // a large one, by id
    std::vector<TSlot> Slots;                             // its recent names, by id modulo their number
};

TNameLookups::TNameLookups(TSqliteDatabase& Database)
    : FDatabase(Database),
      FAlbums(std::make_unique<TNameTable>(Database, orvanta::TNameTable::Album)),
      FArtists(std::make_unique<TNameTable>(Database, orvanta::TNameTable::Artist)),
      FGenres(std::make_unique<TNameTable>(Database, orvanta::TNameTable::Genre)) {}

TNameLookups::~TNameLookups() = default;

const std::string& TNameLookups::AlbumName(std::int32_t Id) { return Lookup(*FAlbums, Id); }

const std::string& TNameLookups::ArtistName(std::int32_t Id) { return Lookup(*FArtists, Id); }

const std::string& TNameLookups::GenreName(std::int32_t Id) { return Lookup(*FGenres, Id); }

const std::string& TNameLookups::Lookup(TNameTable& Table, std::int32_t Id) {
    if (!Table.Sized) {
        // A table that cannot be read raises here, at the first song that needs it.
        Table.Whole = FDatabase.OpenQuery("SELECT COUNT(*) FROM " + Table.Name)->ColumnInteger(0) <= kWholeTableNames;
        if (Table.Whole) {
            auto Rows = FDatabase.OpenQuery("Select * From " + Table.Name);
            // Should ids repeat, the first row in table order wins, as it
            // does for a lookup by id.
            for (; !Rows->AtEnd(); Rows->NextRow())
                Table.Names.try_emplace(Rows->ColumnInteger(ncId), Rows->ColumnText(ncName));
        } else {
            Table.Slots.resize(kKeptNames);
        }
        Table.Sized = true;
    }
    if (Table.Whole) {
        const auto Found = Table.Names.find(Id);
        return Found == Table.Names.end() ? kNoName : Found->second;
    }
    TNameTable::TSlot& Slot = Table.Slots[static_cast<std::uint32_t>(Id) % Table.Slots.size()];
    if (Slot.Id != Id) {
        Slot.Name = Table.ById.QueryText({std::int64_t{Id}}).value_or(std::string());
        Slot.Id = Id;
    }
    return Slot.Name;
}

}  // namespace orvanta
