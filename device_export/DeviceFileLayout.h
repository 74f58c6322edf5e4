#pragma once
// The layout of the player's five index files: which statements feed them
// and in what order their fields stand. Each writer reads the library through
// the connection it is given and writes one whole file.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "database/StatementText.h"

namespace orvanta {

class TSqliteDatabase;
class TDeviceFile;

// The statements of one of the three name-list files. The four cross-reference
// statements end in "= "; the record's id follows, bound to a "?".
struct TListFileStatements {
    std::string_view FileName;
    // The name table, which is also the column of Songs that links to it, and
    // the columns of the kinds that the first and the second list name.
    TStatementText Table;
    TStatementText FirstKind;
    TStatementText SecondKind;
    TStatementText Count;
    TStatementText Records;
    TStatementText FirstListCount;
    TStatementText FirstList;
    TStatementText SecondListCount;
    TStatementText SecondList;
};

// Each list file names the other two kinds in the order genre, artist, album.
inline constexpr std::array<TListFileStatements, 3> kListFiles{{
    {"Genre.bin", "Genre", "Artist", "Album", "SELECT COUNT(*) FROM Genre", "SELECT * FROM Genre ORDER BY Name",
     "SELECT COUNT(DISTINCT Artist) FROM Songs WHERE Genre = ", "SELECT DISTINCT Artist FROM Songs WHERE Genre = ",
     "SELECT COUNT(DISTINCT Album) FROM Songs WHERE Genre = ", "SELECT DISTINCT Album FROM Songs WHERE Genre = "},
    {"Artist.bin", "Artist", "Genre", "Album", "SELECT COUNT(*) FROM Artist", "SELECT * FROM Artist ORDER BY Name",
     "SELECT COUNT(DISTINCT Genre) FROM Songs WHERE Artist = ", "SELECT DISTINCT Genre FROM Songs WHERE Artist = ",
     "SELECT COUNT(DISTINCT Album) FROM Songs WHERE Artist = ", "SELECT DISTINCT Album FROM Songs WHERE Artist = "},
    {"Album.bin", "Album", "Genre", "Artist", "SELECT COUNT(*) FROM Album", "SELECT * FROM Album ORDER BY Name",
     "SELECT COUNT(DISTINCT Genre) FROM Songs WHERE Album = ", "SELECT DISTINCT Genre FROM Songs WHERE Album = ",
     "SELECT COUNT(DISTINCT Artist) FROM Songs WHERE Album = ", "SELECT DISTINCT Artist FROM Songs WHERE Album = "},
}};

inline constexpr std::string_view kSongsFileName = "Songs.bin";
inline constexpr std::string_view kNameFileName = "Name.bin";
inline constexpr TStatementText kSongCountStatement = "SELECT COUNT(*) FROM Songs";
// Songs.bin and Name.bin both take their rows from this statement, so that
// record k of the one and record k of the other describe the same song.
inline constexpr TStatementText kSongRecordsStatement = "SELECT * FROM Songs ORDER BY Name";

// Genre.bin, Artist.bin or Album.bin: the record count, then per name its id,
// the ids of the two other kinds that occur with it, and the name. The ids
// are those that the cross-reference statements give, in their order: each
// id once, where it first occurs among the name's songs in the order of
// their rows. They are read in one pass over the songs rather than by two
// statements per name and list, unless a song's link is no whole number
// (NULL, say); then the statements themselves run for each name.
void WriteListFile(TSqliteDatabase& Database, const TListFileStatements& Statements, TDeviceFile& File);

// Every song's links to its genre, artist and album, in the order of the
// rows: read once, in one pass over the songs, for the three list files.
struct TSongNameLinks {
    std::vector<std::array<std::int64_t, 3>> Songs;
};
// None when a link is no whole number (NULL, say): only the cross-reference
// statements then give what that makes of the lists.
std::optional<TSongNameLinks> ReadSongLinks(TSqliteDatabase& Database);
// WriteListFile with the links read already; with none, the statements run
// for each name.
void WriteListFile(TSqliteDatabase& Database, const TListFileStatements& Statements, const TSongNameLinks* Links,
                   TDeviceFile& File);

// Songs.bin: the record count, then per song its id, track, genre, artist and
// album ids, length and title.
void WriteSongsFile(TSqliteDatabase& Database, TDeviceFile& File);

}  // namespace orvanta
