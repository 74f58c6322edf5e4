#pragma once
// Which songs the window's song list shows: those of the genre, the artist
// and the album chosen in the three name lists, each "All" (no choice) or a
// name, combined as "and". Choosing a genre narrows the Artists and Albums
// lists to the names among its songs and an artist narrows Albums, so a
// choice further down is always one among the songs of those above it.

#include <optional>
#include <string>

#include "database/SongColumns.h"

namespace orvanta {

// The built-in first entry of each name list, which stands for every name.
// It is recognised by its exact text (case counts), so that a genre named
// "All" also shows every song.
inline const std::string kAllEntry = "All";

struct TSongChoice {
    std::optional<std::string> Genre;
    std::optional<std::string> Artist;
    std::optional<std::string> Album;

    // The choice of Table's list.
    const std::optional<std::string>& Of(TNameTable Table) const;
    std::optional<std::string>& Of(TNameTable Table);
    // The choice after Caption was chosen in Table's list: "All" takes the
    // choice away; a genre takes away the artist and the album, an artist
    // the album, as their lists are narrowed anew.
    TSongChoice After(TNameTable Table, const std::string& Caption) const;

    bool operator==(const TSongChoice&) const = default;
};

}  // namespace orvanta
