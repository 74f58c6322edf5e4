/*
 * Counts songs per name and turns the counts into list entries. ScopeOf cuts a choice down to the
 * lists above, CountSongsPerName counts within that scope by name index, and NameListEntries walks
 * the names in display order, picking each count by that index. Differing display texts go to
 * TShownNames under the entry's final position, not its name index.
 */
#include "browser/NameListEntries.h"

#include <algorithm>
#include <iterator>

#include "browser/SongSetLoad.h"
#include "database/NameRows.h"
#include "database/sqlite3dll.h"

namespace orvanta {

// Only the end is stored, since a text starts where the previous one ends. Of searches FRows by
// halves, so a row added out of order could be missed.
void TShownNames::Add(std::int32_t Row, std::string_view Text) {
    FTexts += Text;
    FRows.emplace_back(Row, static_cast<std::uint32_t>(FTexts.size()));
}

// After Add(2, "abc") and Add(5, "de") the ends are 3 and 5: row 5 gives bytes 3 to 5, "de", while
// row 3 lands on the entry of row 5 and gives an empty view. The view points into FTexts, so a
// later Add may invalidate it.
std::string_view TShownNames::Of(std::int32_t Row) const {
    const auto found = std::lower_bound(FRows.begin(), FRows.end(), Row,
                                        [](const auto& entry, std::int32_t row) { return entry.first < row; });
    if (found == FRows.end() || found->first != Row) return {};
    const std::uint32_t start = found == FRows.begin() ? 0 : std::prev(found)->second;
    return std::string_view(FTexts).substr(start, found->second - start);
}

std::vector<TNameEntry> NameListEntries(const TNameList& List, const std::vector<std::int64_t>& SongsPerName,
                                        std::int64_t AllSongs, bool Narrowed, TShownNames* Shown) {
    std::vector<TNameEntry> entries;
    entries.reserve(static_cast<std::size_t>(List.Count()) + 1);
    entries.push_back({kAllEntry, AllSongs});
    for (const std::int32_t index : List.InOrder()) {
        // A name past the end of SongsPerName counts 0 songs, and so drops out of a narrowed list.
        const std::int64_t songs =
            static_cast<std::size_t>(index) < SongsPerName.size() ? SongsPerName[static_cast<std::size_t>(index)] : 0;
        if (Narrowed && songs <= 0) continue;
        // Must run before the push_back below: the size is then the position this entry will take,
        // 1 for the first name after "All".
        if (Shown != nullptr && !List.Shown(index).empty())
            Shown->Add(static_cast<std::int32_t>(entries.size()), List.Shown(index));
        entries.push_back({List.Name(index), songs});
    }
    return entries;
}

// Genres get an empty scope, artists the genre alone, albums both.
TSongChoice ScopeOf(TNameTable Table, const TSongChoice& Choice) {
    TSongChoice scope;
    if (Table == TNameTable::Genre) return scope;
    scope.Genre = Choice.Genre;
    if (Table == TNameTable::Album) scope.Artist = Choice.Artist;
    return scope;
}

std::vector<std::int64_t> CountSongsPerName(TSqliteDatabase& Database, TNameTable Table, const TSongChoice& Scope,
                                            const TNameTables& Names) {
    const TNameList& list = Names.Of(Table);
    std::vector<std::int64_t> counts(static_cast<std::size_t>(list.Count()), 0);
    // Only the lists above a list narrow it: a genre, and an artist within it.
    const TStatementText column = NameTableName(Table);
    std::unique_ptr<TSqliteQueryResults> rows;
    // Dereferences the choice, so it may be called only for a table whose choice is set.
    const auto id_of = [&](TNameTable table) { return std::int64_t{FindNameId(Database, table, *Scope.Of(table))}; };
    if (Scope.Genre && Scope.Artist)
        rows = Database.OpenQuery(
            "SELECT " + column + ", COUNT(*) FROM Songs WHERE Genre = ? AND Artist = ? GROUP BY " + column,
            {id_of(TNameTable::Genre), id_of(TNameTable::Artist)});
    else if (Scope.Genre)
        rows = Database.OpenQuery("SELECT " + column + ", COUNT(*) FROM Songs WHERE Genre = ? GROUP BY " + column,
                                  {id_of(TNameTable::Genre)});
    else if (Scope.Artist)
        rows = Database.OpenQuery("SELECT " + column + ", COUNT(*) FROM Songs WHERE Artist = ? GROUP BY " + column,
                                  {id_of(TNameTable::Artist)});
    else
        rows = Database.OpenQuery("SELECT " + column + ", COUNT(*) FROM Songs GROUP BY " + column);
    for (; !rows->AtEnd(); rows->NextRow()) {
        const int index = list.IndexOf(rows->ColumnInteger(0));
        // Ids that the list doesn't hold give a negative index, and their songs are left out.
        if (index >= 0) counts[static_cast<std::size_t>(index)] += rows->ColumnInteger(1);
    }
    return counts;
}

}  // namespace orvanta
