#pragma once
// The album, artist and genre names that song rows show, read on one
// connection. Each name is looked up by id through a statement prepared once,
// the last names kept in a table of fixed size, until a table has been asked
// for more names than a sixteenth of its rows: then it is read whole, in one
// pass, and answered from memory, so that filling a list of the whole library
// costs one statement per table rather than two or three per song, and a few
// songs cost a few lookups. A table whose names pass WholeTableBytes is read
// that far, the rest looked up by id: a library of any size takes a bounded
// amount of memory.

#include <cstdint>
#include <memory>
#include <string_view>

namespace orvanta {

class TSqliteDatabase;

class TNameLookups {
public:
    static constexpr std::size_t WholeTableBytes = std::size_t{8} << 20;

    // Database must outlive this object.
    explicit TNameLookups(TSqliteDatabase& Database);
    ~TNameLookups();

    // Name of the row with this id, or "" when the table has no such row:
    // the same text as column 1 of the first row of "Select * From <table>
    // Where id = <Id>". Valid until the next lookup in the same table.
    std::string_view AlbumName(std::int32_t Id);
    std::string_view ArtistName(std::int32_t Id);
    std::string_view GenreName(std::int32_t Id);

private:
    struct TNameTable;
    std::string_view Lookup(TNameTable& Table, std::int32_t Id);

    TSqliteDatabase& FDatabase;
    std::unique_ptr<TNameTable> FAlbums;
    std::unique_ptr<TNameTable> FArtists;
    std::unique_ptr<TNameTable> FGenres;
};

}  // namespace orvanta
