#include "browser/NameLookups.h"

#include <optional>
#include <string>
#include <vector>

#include "database/SongColumns.h"
#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"

namespace orvanta {

namespace {

// Slots of the table of recent names looked up by id.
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
    std::int64_t Rows = -1;        // counted at the first lookup
    std::int64_t LookupsLeft = 0;  // by id, before the table is read whole
    TSqliteStatement ById;
    std::vector<TSlot> Slots;  // recent names by id, by id modulo their number

    // The table read whole: the name of id i is Names[Starts[i], Starts[i + 1]),
    // for the ids below Starts.size() - 1 (empty for an id without a row).
    bool Read = false;
    // Whether every row was read: an id outside Starts then has no row.
    bool Complete = false;
    std::string Names;
    std::vector<std::uint32_t> Starts;

    void ReadWhole(TSqliteDatabase& Database);
};

void TNameLookups::TNameTable::ReadWhole(TSqliteDatabase& Database) {
    Read = true;
    Complete = true;
    // Ids as name tables number their rows, from 1 up; a row far beyond the
    // count, or past the budget, is left to the lookups by id.
    const std::int64_t dense_limit = 2 * Rows + 1024;
    Starts.reserve(static_cast<std::size_t>(Rows) + 2);
    Starts.push_back(0);
    auto rows = Database.OpenQuery("SELECT id, Name FROM " + Name + " ORDER BY id");
    for (; !rows->AtEnd(); rows->NextRow()) {
        const std::int64_t id = rows->ColumnInteger(ncId);
        const std::string_view name = rows->ColumnView(ncName);
        const auto covered = static_cast<std::int64_t>(Starts.size()) - 1;
        if (id < covered) {  // below 0, or repeated: the lookups find the first row
            Complete = Complete && id >= 0;
            continue;
        }
        if (id >= dense_limit || Names.size() + name.size() > WholeTableBytes) {
            Complete = false;
            break;
        }
        Starts.resize(static_cast<std::size_t>(id) + 1, static_cast<std::uint32_t>(Names.size()));
        Names += name;
        Starts.push_back(static_cast<std::uint32_t>(Names.size()));
    }
    Starts.shrink_to_fit();
    Names.shrink_to_fit();
}

TNameLookups::TNameLookups(TSqliteDatabase& Database)
    : FDatabase(Database),
      FAlbums(std::make_unique<TNameTable>(Database, orvanta::TNameTable::Album)),
      FArtists(std::make_unique<TNameTable>(Database, orvanta::TNameTable::Artist)),
      FGenres(std::make_unique<TNameTable>(Database, orvanta::TNameTable::Genre)) {}

TNameLookups::~TNameLookups() = default;

std::string_view TNameLookups::AlbumName(std::int32_t Id) { return Lookup(*FAlbums, Id); }

std::string_view TNameLookups::ArtistName(std::int32_t Id) { return Lookup(*FArtists, Id); }

std::string_view TNameLookups::GenreName(std::int32_t Id) { return Lookup(*FGenres, Id); }

std::string_view TNameLookups::Lookup(TNameTable& Table, std::int32_t Id) {
    if (Table.Rows < 0) {
        // A table that cannot be read raises here, at the first song that needs it.
        Table.Rows = FDatabase.OpenQuery("SELECT COUNT(*) FROM " + Table.Name)->ColumnInteger(0);
        Table.LookupsLeft = Table.Rows / 16;
        Table.Slots.resize(kKeptNames);
    }
    if (Table.Read) {
        const auto covered = static_cast<std::int64_t>(Table.Starts.size()) - 1;
        if (Id >= 0 && Id < covered) {
            const std::uint32_t start = Table.Starts[static_cast<std::size_t>(Id)];
            return std::string_view(Table.Names).substr(start, Table.Starts[static_cast<std::size_t>(Id) + 1] - start);
        }
        if (Table.Complete && Id >= 0) return {};
    }
    TNameTable::TSlot& slot = Table.Slots[static_cast<std::uint32_t>(Id) % Table.Slots.size()];
    if (slot.Id == Id) return slot.Name;
    if (!Table.Read && Table.LookupsLeft-- <= 0) {
        Table.ReadWhole(FDatabase);
        return Lookup(Table, Id);
    }
    slot.Name = Table.ById.QueryText({std::int64_t{Id}}).value_or(std::string());
    slot.Id = Id;
    return slot.Name;
}

}  // namespace orvanta
