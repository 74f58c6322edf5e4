#pragma once
// The columns of the library's tables and their positions. Every statement
// that reads whole rows ("SELECT * FROM Songs ...") takes its fields by these
// positions; nothing else in the program writes a column number.

#include <array>
#include <string_view>

#include "database/StatementText.h"

namespace orvanta {

// Songs, in the order of the table.
enum TSongColumn : int {
    scId = 0,
    scAlbum = 1,      // id of the song's Album row
    scArtist = 2,     // id of the song's Artist row
    scGenre = 3,      // id of the song's Genre row
    scTrack = 4,      // the tag's track text
    scLength = 5,     // whole seconds
    scName = 6,       // the title
    scFileName = 7,   // the file's name
    scDirectory = 8,  // its folder, ending in "/"
};

inline constexpr std::array<std::string_view, 9> kSongColumnNames = {
    "id", "Album", "Artist", "Genre", "Track", "Length", "Name", "FileName", "Directory",
};

// Genre, Artist and Album, in the order of the tables.
enum TNameColumn : int {
    ncId = 0,
    ncName = 1,
};

// The three name tables, each linked from the Songs column of the same name.
enum class TNameTable { Album, Artist, Genre };

// The table's name, as a piece of a statement's text.
constexpr TStatementText NameTableName(TNameTable Table) {
    switch (Table) {
        case TNameTable::Album: return "Album";
        case TNameTable::Artist: return "Artist";
        case TNameTable::Genre: return "Genre";
    }
    return "";
}

}  // namespace orvanta
