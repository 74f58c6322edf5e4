#pragma once
// The entries of the window's name lists: "All" first, then the names of the
// table in the one order of names, each with how many songs carry it within
// the choice of the lists above (Genres above Artists above Albums). A list
// below a choice is narrowed to the names among the chosen songs.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "browser/NameTables.h"
#include "browser/SongChoice.h"

namespace orvanta {

class TSqliteDatabase;

struct TNameEntry {
    std::string Name;         // as the library holds it: the entry's key, and what the player gets
    std::int64_t Songs = -1;  // below 0: not counted
};

// The texts shown (UTF-8) of the entries whose names their songs spell
// otherwise (NameSpellings.h), kept apart from the entries, so that a list
// of names all of Latin-1 takes no more room than before.
class TShownNames {
public:
    // Adds the text of the entry Row; rows come in ascending order.
    void Add(std::int32_t Row, std::string_view Text);
    // The text of the entry Row; empty when it has none.
    std::string_view Of(std::int32_t Row) const;
    bool Empty() const { return FRows.empty(); }

private:
    std::string FTexts;                                         // back to back
    std::vector<std::pair<std::int32_t, std::uint32_t>> FRows;  // each row with its text's end in FTexts
};

// The entries of List: "All" with AllSongs, then each name with its count in
// SongsPerName (by name index); when Narrowed, only the names with songs.
// Shown, when given, gets the texts shown of those entries that have one.
std::vector<TNameEntry> NameListEntries(const TNameList& List, const std::vector<std::int64_t>& SongsPerName,
                                        std::int64_t AllSongs, bool Narrowed, TShownNames* Shown = nullptr);

// The choice of the lists above Table's list: what its counts are counted in.
TSongChoice ScopeOf(TNameTable Table, const TSongChoice& Choice);

// How many songs of Scope carry each name of Table, by name index of Names.
std::vector<std::int64_t> CountSongsPerName(TSqliteDatabase& Database, TNameTable Table, const TSongChoice& Scope,
                                            const TNameTables& Names);

}  // namespace orvanta
