#include "browser/NameTables.h"

#include <algorithm>

#include "browser/NameOrder.h"
#include "database/sqlite3dll.h"

namespace orvanta {

void TNameList::Add(std::int64_t Id, std::string Name) {
    FIds.push_back(Id);
    FNames.push_back(std::move(Name));
}

void TNameList::Finish() {
    // Dense where the ids are: up to twice the rows and a margin, which name
    // tables that only ever had rows added stay within.
    const std::int64_t dense_limit = 2 * static_cast<std::int64_t>(FIds.size()) + 1024;
    std::int64_t highest = -1;
    for (const std::int64_t id : FIds)
        if (id >= 0 && id < dense_limit) highest = std::max(highest, id);
    FDense.assign(static_cast<std::size_t>(highest + 1), -1);
    FSparse.clear();
    for (int index = 0; index < Count(); ++index) {
        const std::int64_t id = FIds[static_cast<std::size_t>(index)];
        if (id >= 0 && id < dense_limit) {
            std::int32_t& slot = FDense[static_cast<std::size_t>(id)];
            if (slot < 0) slot = index;
        } else {
            FSparse.emplace_back(id, index);
        }
    }
    // Stable: of a repeated id the first row stays first and is found.
    std::stable_sort(FSparse.begin(), FSparse.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    FInOrder = OrderOfNames(FNames);
    FRanks.assign(FNames.size(), 0);
    for (std::size_t place = 0; place < FInOrder.size(); ++place)
        FRanks[static_cast<std::size_t>(FInOrder[place])] = static_cast<std::int32_t>(place);
}

int TNameList::IndexOf(std::int64_t Id) const {
    if (Id >= 0 && static_cast<std::uint64_t>(Id) < FDense.size()) return FDense[static_cast<std::size_t>(Id)];
    const auto found = std::lower_bound(FSparse.begin(), FSparse.end(), Id,
                                        [](const auto& entry, std::int64_t id) { return entry.first < id; });
    return found != FSparse.end() && found->first == Id ? found->second : -1;
}

const TNameList& TNameTables::Of(TNameTable Table) const {
    switch (Table) {
        case TNameTable::Album: return Albums;
        case TNameTable::Artist: return Artists;
        case TNameTable::Genre: break;
    }
    return Genres;
}

TNameList& TNameTables::Of(TNameTable Table) {
    return const_cast<TNameList&>(static_cast<const TNameTables&>(*this).Of(Table));
}

TNameTables ReadNameTables(TSqliteDatabase& Database) {
    TNameTables tables;
    for (const TNameTable table : {TNameTable::Genre, TNameTable::Artist, TNameTable::Album}) {
        TNameList& list = tables.Of(table);
        auto rows = Database.OpenQuery("SELECT id, Name FROM " + NameTableName(table));
        for (; !rows->AtEnd(); rows->NextRow()) list.Add(rows->ColumnInteger(0), rows->ColumnText(1));
        list.Finish();
    }
    return tables;
}

}  // namespace orvanta
