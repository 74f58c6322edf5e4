#pragma once
// Songs written straight into a library, for tests whose subject is what the
// program reads back or exports: one builder for every test.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/SongColumns.h"
#include "database/StatementText.h"

namespace orvanta {

class TSqliteDatabase;

// A column value as a test writes it: SQL NULL, an integer or a text.
class TColumnValue {
public:
    TColumnValue() = default;  // NULL
    TColumnValue(std::nullopt_t) {}
    TColumnValue(std::int64_t Value) : FValue(Value) {}
    TColumnValue(int Value) : FValue(std::int64_t{Value}) {}
    TColumnValue(const std::string& Text) : FValue(Text) {}
    TColumnValue(const char* Text) : FValue(std::string(Text)) {}

    // The value as it is bound to the statement.
    const TSqlValue& Value() const { return FValue; }

private:
    TSqlValue FValue;
};

// One row of Songs, the columns in the table's order; the ids of its name rows
// given as they are.
struct TSongRow {
    TColumnValue Id;  // NULL: the next free id
    std::int64_t Album = 1;
    std::int64_t Artist = 1;
    std::int64_t Genre = 1;
    TColumnValue Track;
    TColumnValue Length;
    std::string Name;
    std::string FileName = "song.mp3";
    std::string Directory = "/nowhere/";
};

void InsertSongRow(TSqliteDatabase& Database, const TSongRow& Row);

// A song with its album, artist and genre given by name, stored as the import
// stores it: the name rows are found or inserted as needed.
struct TSongRecord {
    std::string Name = {};
    std::string Track = {};
    std::string Album = {};
    std::string Artist = {};
    std::string Genre = {};
    long long Length = 0;
    std::string FileName = "song.mp3";
    std::string Directory = "/nowhere/";
};

// Inserts Songs, in one transaction, into the library at DatabasePath.
void InsertSongs(const std::string& DatabasePath, const std::vector<TSongRecord>& Songs);

// One row of Songs as stored, Track with its storage class.
struct TStoredSong {
    std::int64_t Id = 0;
    std::int64_t Album = 0;
    std::int64_t Artist = 0;
    std::int64_t Genre = 0;
    std::string Track;
    std::string TrackType;  // "integer", "text" or "null"
    std::int64_t Length = 0;
    std::string Name;
    std::string FileName;
    std::string Directory;
};

// The Songs rows of the library at DatabasePath, by id.
std::vector<TStoredSong> ReadSongs(const std::string& DatabasePath);

// The id and name of every row of Table (Album, Artist or Genre), by id.
struct TNameRow {
    std::int64_t Id = 0;
    std::string Name;
    bool operator==(const TNameRow&) const = default;
};
std::vector<TNameRow> ReadNames(const std::string& DatabasePath, TNameTable Table);
// The same for a table given by its name, "Album", "Artist" or "Genre".
std::vector<TNameRow> ReadNames(const std::string& DatabasePath, const std::string& Table);

}  // namespace orvanta
