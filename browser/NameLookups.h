#pragma once
// The album, artist and genre names that song rows show, read on one
// connection. Each table is read whole at its first use and then answered
// from memory, so that filling a list costs one statement per name table
// rather than three per song.

#include <cstdint>
#include <string>
#include <unordered_map>

class TSqliteDatabase;

class TNameLookups {
public:
    // Database must outlive this object.
    explicit TNameLookups(TSqliteDatabase& Database);

    // Name of the row with this id, or "" when the table has no such row:
    // the same text as column 1 of the first row of "Select * From <table>
    // Where id = <Id>".
    const std::string& AlbumName(std::int32_t Id);
    const std::string& ArtistName(std::int32_t Id);
    const std::string& GenreName(std::int32_t Id);

private:
    struct TNameTable {
        explicit TNameTable(const char* Statement) : SQL(Statement) {}
        const char* SQL;
        bool Loaded = false;
        std::unordered_map<std::int64_t, std::string> Names;
    };

    const std::string& Lookup(TNameTable& Table, std::int32_t Id);

    TSqliteDatabase& FDatabase;
    TNameTable FAlbums{"Select * From Album"};
    TNameTable FArtists{"Select * From Artist"};
    TNameTable FGenres{"Select * From Genre"};
};
