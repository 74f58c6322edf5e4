/*
 * Holds the three name choices and derives the next set when a caption is picked, leaving the
 * current one unchanged.
 */
#include "browser/SongChoice.h"

namespace orvanta {

const std::optional<std::string>& TSongChoice::Of(TNameTable Table) const {
    switch (Table) {
        case TNameTable::Album: return Album;
        case TNameTable::Artist: return Artist;
        case TNameTable::Genre: break;
    }
    return Genre;
}

std::optional<std::string>& TSongChoice::Of(TNameTable Table) {
    return const_cast<std::optional<std::string>&>(static_cast<const TSongChoice&>(*this).Of(Table));
}

TSongChoice TSongChoice::After(TNameTable Table, const std::string& Caption) const {
    TSongChoice next = *this;
    // With a genre, an artist and an album chosen, "All" for the artist leaves only the genre;
    // picking an album resets neither of the others.
    if (Table == TNameTable::Genre) {
        next.Artist.reset();
        next.Album.reset();
    } else if (Table == TNameTable::Artist) {
        next.Album.reset();
    }
    if (Caption == kAllEntry)
        next.Of(Table).reset();
    else
        next.Of(Table) = Caption;
    return next;
}

}  // namespace orvanta
