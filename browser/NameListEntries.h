#pragma once
// The entries of the window's name lists: "All" first, then the names of the
// table in the one order of names, each with how many songs carry it within
// the choice of the lists above (Genres above Artists above Albums). A list
// below a choice is narrowed to the names among the chosen songs.

#include <cstdint>
#include <string>
#include <vector>

#include "browser/NameTables.h"
#include "browser/SongChoice.h"

namespace orvanta {

class TSqliteDatabase;

struct TNameEntry {
    std::string Name;
    std::int64_t Songs = -1;  // below 0: not counted
};

// The entries of List: "All" with AllSongs, then each name with its count in
// SongsPerName (by name index); when Narrowed, only the names with songs.
std::vector<TNameEntry> NameListEntries(const TNameList& List, const std::vector<std::int64_t>& SongsPerName,
                                        std::int64_t AllSongs, bool Narrowed);

// The choice of the lists above Table's list: what its counts are counted in.
TSongChoice ScopeOf(TNameTable Table, const TSongChoice& Choice);

// How many songs of Scope carry each name of Table, by name index of Names.
std::vector<std::int64_t> CountSongsPerName(TSqliteDatabase& Database, TNameTable Table, const TSongChoice& Scope,
                                            const TNameTables& Names);

}  // namespace orvanta
