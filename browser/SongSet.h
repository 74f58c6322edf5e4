#pragma once
// The songs that the window's song list shows for one choice of names, held
// compactly: a fixed record per song (its id, length and the indexes of its
// names) and its title and track text in one pool, so that a million songs
// take some 60 MB. The cells' texts are made in one place, CellText, which
// the display, the sort and the filter all read.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "browser/NameTables.h"
#include "browser/SongListColumns.h"

namespace orvanta {

class TSongSet {
public:
    // Names are those the songs refer to; they must hold every name index
    // that Add is given.
    explicit TSongSet(std::shared_ptr<const TNameTables> Names);

    // Appends a song; a name index of -1 stands for a name row that is missing
    // (an empty cell).
    void Add(std::int64_t Id, std::int32_t Album, std::int32_t Artist, std::int32_t Genre, std::string_view Track,
             std::int64_t Length, std::string_view Title);

    // Room for Songs songs and TextBytes of their texts, so that a large set
    // is not copied as it grows; and the room left over given back.
    void Reserve(std::size_t Songs, std::size_t TextBytes);
    void ShrinkToFit();
    std::size_t TextBytes() const { return FTexts.size(); }

    int Count() const { return static_cast<int>(FSongs.size()); }
    std::int64_t Id(int Song) const { return At(Song).Id; }
    std::int64_t Length(int Song) const { return At(Song).Length; }
    std::string_view Title(int Song) const;
    std::string_view Track(int Song) const;
    // The index of the song's name in Names().Of(Table); -1 for none.
    std::int32_t NameIndex(int Song, TNameTable Table) const;
    std::string_view Name(int Song, TNameTable Table) const;

    // The text of a cell of the song list.
    std::string CellText(int Song, TSongListColumn Column) const;

    const TNameTables& Names() const { return *FNames; }
    std::shared_ptr<const TNameTables> SharedNames() const { return FNames; }

    // The order in which the songs came from the library ("ORDER BY Name",
    // then by id): song numbers, first to last; the order they were added in
    // unless another is set.
    std::vector<std::int32_t> FirstOrder() const;
    void SetFirstOrder(std::vector<std::int32_t> Order) { FFirstOrder = std::move(Order); }

    // How many of the songs carry each name of Table, by name index.
    std::vector<std::int64_t> SongsPerName(TNameTable Table) const;

private:
    struct TSong {
        std::int64_t Id;
        std::int64_t Length;
        std::int32_t Album;
        std::int32_t Artist;
        std::int32_t Genre;
        std::uint32_t Texts;  // the title's and the track's place in FTexts
    };
    const TSong& At(int Song) const { return FSongs[static_cast<std::size_t>(Song)]; }
    // A text of the pool at Place: its length in four bytes, then its bytes.
    std::string_view PoolText(std::size_t Place) const;

    std::shared_ptr<const TNameTables> FNames;
    std::vector<TSong> FSongs;
    std::string FTexts;
    std::vector<std::int32_t> FFirstOrder;
};

}  // namespace orvanta
