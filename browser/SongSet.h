#pragma once
// The songs that the window's song list shows for one choice of names, held
// compactly: a fixed record per song (its id, length and the indexes of its
// names) and its title and track text in one pool, so that a million songs
// take some 60 MB. The cells' texts are made in one place, CellText, which
// the display, the sort and the filter all read. Beside them, for the songs
// whose tags hold more than Latin-1, the tag's own texts (TagText), which the
// window shows: a record of 20 bytes for each such song alone, its own title
// in a pool of its own, and each distinct own name once. A pool keeps each
// text's length in as few bytes as it needs (seven bits a byte), then its bytes.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "browser/NameTables.h"
#include "browser/SongListColumns.h"
#include "database/TagTexts.h"

namespace orvanta {

// The songs' own texts folded for the filter (text/SearchFold.h), in the
// order of SongsWithTagTexts.
struct TFoldedTagTexts {
    std::vector<std::int32_t> Songs;
    std::string Titles;                                    // folded titles back to back
    std::vector<std::uint32_t> TitleEnds;                  // where each ends in Titles
    std::vector<std::array<std::int32_t, 3>> NameIndexes;  // of each song, by TNameTable: in Names, or -1
    std::vector<std::string> Names;                        // the own names folded, by TagName index

    std::string_view Title(std::size_t Place) const {
        const std::uint32_t start = Place == 0 ? 0 : TitleEnds[Place - 1];
        return std::string_view(Titles).substr(start, TitleEnds[Place] - start);
    }
};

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

    // The text of a cell of the song list, as the library holds it: the
    // texts the player gets.
    std::string CellText(int Song, TSongListColumn Column) const;

    // The tag's own texts of Song (any order of songs), each empty where the
    // library's is the tag's; then, once all are added, FinishTagTexts.
    void AddTagTexts(int Song, const TSongTagTexts& Texts);
    void FinishTagTexts();
    // Whether any song has an own text.
    bool HoldsTagTexts() const { return !FOwn.empty(); }
    // The tag's own text of a cell (Name, Album, Artist, Genre) in UTF-8,
    // where the library holds another; empty otherwise.
    std::string_view TagText(int Song, TSongListColumn Column) const;
    // The text a cell shows, in UTF-8: its own text, or the library's.
    std::string ShownText(int Song, TSongListColumn Column) const;
    // The distinct own names of the songs, by index, and a song's (-1: none).
    std::size_t TagNameCount() const { return FTagNameEnds.size(); }
    std::string_view TagName(std::size_t Index) const;
    std::int32_t TagNameIndex(int Song, TNameTable Table) const;
    // The songs with own texts, ascending.
    std::vector<std::int32_t> SongsWithTagTexts() const;
    // Those texts folded for the filter: made at the first call, by the
    // thread that uses the set.
    const TFoldedTagTexts& FoldedTagTexts() const;

    const TNameTables& Names() const { return *FNames; }
    std::shared_ptr<const TNameTables> SharedNames() const { return FNames; }

    // The order in which the songs came from the library ("ORDER BY Name",
    // then by id): song numbers, first to last; the order they were added in
    // unless another is set.
    std::vector<std::int32_t> FirstOrder() const { return *SharedFirstOrder(); }
    void SetFirstOrder(std::vector<std::int32_t> Order);
    // The same order, shared rather than copied: a million songs' is 4 MB.
    std::shared_ptr<const std::vector<std::int32_t>> SharedFirstOrder() const;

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
    // The own texts of one song.
    struct TOwn {
        std::int32_t Song;
        std::uint32_t Title;  // its place in FTagTitles, or kNoTitle
        std::int32_t Album;   // indexes in FTagNames, or -1
        std::int32_t Artist;
        std::int32_t Genre;
    };
    static constexpr std::uint32_t kNoTitle = 0xFFFFFFFF;
    const TOwn* OwnOf(int Song) const;
    std::shared_ptr<const TNameTables> FNames;
    std::vector<TSong> FSongs;
    std::string FTexts;
    mutable std::shared_ptr<const std::vector<std::int32_t>> FFirstOrder;
    std::vector<TOwn> FOwn;  // by song
    std::string FTagTitles;
    std::string FTagNames;                                             // the own names back to back
    std::vector<std::uint32_t> FTagNameEnds;                           // where each ends in FTagNames
    std::unordered_multimap<std::size_t, std::int32_t> FTagNameIndex;  // by hash, while texts are added
    mutable std::unique_ptr<TFoldedTagTexts> FFolded;
};

}  // namespace orvanta
