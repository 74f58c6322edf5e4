#pragma once
// The album, artist and genre names that song rows show, read on one
// connection. A name table of up to kWholeTableNames rows is read whole at
// its first use and answered from memory, so that filling a list costs one
// statement per table rather than three per song; a larger one is looked up
// by id through a statement prepared once, with the last names kept in a
// table of fixed size. Either way a library of any size takes a bounded
// amount of memory.

#include <cstdint>
#include <memory>
#include <string>

namespace orvanta {

class TSqliteDatabase;

class TNameLookups {
public:
    static constexpr std::int64_t kWholeTableNames = 65536;

    // Database must outlive this object.
    explicit TNameLookups(TSqliteDatabase& Database);
    ~TNameLookups();

    // Name of the row with this id, or "" when the table has no such row:
    // the same text as column 1 of the first row of "Select * From <table>
    // Where id = <Id>".
    const std::string& AlbumName(std::int32_t Id);
    const std::string& ArtistName(std::int32_t Id);
    const std::string& GenreName(std::int32_t Id);

private:
    struct TNameTable;
    const std::string& Lookup(TNameTable& Table, std::int32_t Id);

    TSqliteDatabase& FDatabase;
    std::unique_ptr<TNameTable> FAlbums;
    std::unique_ptr<TNameTable> FArtists;
    std::unique_ptr<TNameTable> FGenres;
};

}  // namespace orvanta
