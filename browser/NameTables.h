#pragma once
// The album, artist and genre names of the library as the window holds them:
// each table read whole, in table order, with every name's place in the one
// order of names (NameOrder.h), so that song rows refer to their names by
// index and sorting by a name compares two integers. A name whose songs'
// tags spell it in another script is shown and ordered by that spelling
// (NameSpellings.h); the library's name stays its key.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/SongColumns.h"

namespace orvanta {

class TSqliteDatabase;

class TNameList {
public:
    // Adds a row of the table; a repeated id keeps its first name, as a
    // lookup by id finds it. Shown: the text the name lists show for it in
    // UTF-8, where that is not Name itself.
    void Add(std::int64_t Id, std::string Name, std::string_view Shown = {});
    // Indexes the rows by id and puts every name in its place of the order
    // of names; run once all rows are added, before the lookups below.
    void Finish();

    int Count() const { return static_cast<int>(FNames.size()); }
    std::int64_t Id(int Index) const { return FIds[static_cast<std::size_t>(Index)]; }
    const std::string& Name(int Index) const { return FNames[static_cast<std::size_t>(Index)]; }
    // The text shown for the name in UTF-8 where it is not the name itself;
    // empty otherwise.
    std::string_view Shown(int Index) const;
    // The index of the row with this id; -1 when the table has none.
    int IndexOf(std::int64_t Id) const;
    // The name's place in the order of names, and the indexes in that order.
    std::int32_t RankOf(int Index) const { return FRanks[static_cast<std::size_t>(Index)]; }
    const std::vector<std::int32_t>& InOrder() const { return FInOrder; }

private:
    std::vector<std::int64_t> FIds;
    std::vector<std::string> FNames;
    std::vector<std::int32_t> FRanks;
    std::vector<std::int32_t> FInOrder;
    // The texts shown of the names that have one: back to back in
    // FShownTexts, each with its name's index and its end there, by index.
    std::string FShownTexts;
    std::vector<std::pair<std::int32_t, std::uint32_t>> FShown;
    // Index by id for ids from 0 to its size (name rows are numbered from 1
    // up); -1 where no row has the id. Other ids are
    // searched in FSparse.
    std::vector<std::int32_t> FDense;
    std::vector<std::pair<std::int64_t, std::int32_t>> FSparse;  // sorted by id
};

struct TNameTables {
    TNameList Albums;
    TNameList Artists;
    TNameList Genres;

    const TNameList& Of(TNameTable Table) const;
    TNameList& Of(TNameTable Table);
};

// The three tables read whole on Database, each name ranked, with the texts
// shown for names that the songs' tags spell otherwise.
TNameTables ReadNameTables(TSqliteDatabase& Database);

}  // namespace orvanta
