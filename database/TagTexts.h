#pragma once
// The tags' own Unicode texts beside the library's 8-bit ones. The four
// tables keep the Latin-1 texts the player gets; a song whose title, artist,
// album or genre holds more than Latin-1 keeps the tag's own text of it, in
// UTF-8, in a row of SongTagTexts (tag_texts.sql), which the window shows. A
// song whose texts are all Latin-1 has no row, and a library made before the
// table gets it with its first such song. A song's row goes with it
// (a trigger on Songs), so removing a song or a name needs nothing here.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/SongColumns.h"
#include "database/SongTags.h"
#include "database/SqliteStatement.h"

namespace orvanta {

class TSqliteDatabase;

// A song's own texts (UTF-8); each empty where the tag's text is the
// library's, as it is for every text of Latin-1.
struct TSongTagTexts {
    std::string Title, Artist, Album, Genre;

    bool Empty() const { return Title.empty() && Artist.empty() && Album.empty() && Genre.empty(); }
    // The text of a name of Table.
    const std::string& Of(TNameTable Table) const;
    bool operator==(const TSongTagTexts&) const = default;
};

// Some of a song's own texts: a field without a value stays as the song has
// it; an empty one says that the tag's text is the library's now.
struct TSongTagTextsUpdate {
    std::optional<std::string> Title, Artist, Album, Genre;
};

// The one rule of what is kept: each of the tag's texts (UTF-8) that is not
// the library's text Library of it, read as Latin-1.
TSongTagTexts TagTextsBeside(const TSongTags& Library, std::string_view Title, std::string_view Artist,
                             std::string_view Album, std::string_view Genre);

// Creates SongTagTexts and its trigger where the library lacks them.
void EnsureTagTextTable(TSqliteDatabase& Database);

// Whether the library holds any own text: false, at the cost of one or two
// small statements, for a library whose texts are all Latin-1.
bool HoldsTagTexts(TSqliteDatabase& Database);

// Writes the own texts of songs, through statements prepared once, inside the
// caller's transaction. The table is made only once a song needs it.
class TTagTextWriter {
public:
    // Database must outlive the writer.
    explicit TTagTextWriter(TSqliteDatabase& Database);

    // Song's own texts are Texts from now on: no row when it is empty.
    void Set(std::int64_t Song, const TSongTagTexts& Texts);
    // Only the fields given change.
    void Change(std::int64_t Song, const TSongTagTextsUpdate& Texts);

private:
    // Whether the table is there; made first when Needed.
    bool TableReady(bool Needed);

    TSqliteDatabase& FDatabase;
    std::optional<bool> FTable;
    TSqliteStatement FReplace;
    TSqliteStatement FRemove;
    TSqliteStatement FAdd;
    TSqliteStatement FChange;
    TSqliteStatement FRemoveEmpty;
};

// Reads the own texts of single songs by id, through one prepared statement.
class TTagTextLookup {
public:
    // Database must outlive the lookup; a library without the table answers
    // every song with empty texts.
    explicit TTagTextLookup(TSqliteDatabase& Database);
    TSongTagTexts Of(std::int64_t Song);

private:
    bool FTable;
    TSqliteStatement FLookup;
};

// Every song's own texts, by the song's id in ascending order.
void ForEachSongTagTexts(TSqliteDatabase& Database,
                         const std::function<void(std::int64_t Song, const TSongTagTexts& Texts)>& Visit);

// How the songs of the rows of one name table spell their names in their
// tags, held compactly: a library of a million songs has tens of thousands.
struct TNameSpellings {
    struct TRow {
        std::int64_t Name = 0;    // the row's id
        std::int64_t Plain = 0;   // its songs whose tag text is the row's own name
        std::uint32_t First = 0;  // its texts: Counts[First] up to Counts[End]
        std::uint32_t End = 0;
    };
    struct TCount {
        std::uint32_t Text;  // the own text, by index
        std::int64_t Songs;  // how many of the row's songs carry it
    };
    std::vector<TRow> Rows;  // by id
    std::vector<TCount> Counts;
    std::string Texts;                    // the distinct own texts back to back
    std::vector<std::uint32_t> TextEnds;  // where each ends in Texts

    std::string_view Text(std::uint32_t Index) const {
        const std::uint32_t start = Index == 0 ? 0 : TextEnds[Index - 1];
        return std::string_view(Texts).substr(start, TextEnds[Index] - start);
    }
    // The row of a name id, or none.
    const TRow* Find(std::int64_t Name) const;
};

// Of each name table (by TNameTable), the rows that some song spells in its
// own text.
std::array<TNameSpellings, 3> ReadNameSpellings(TSqliteDatabase& Database);

// The name (as the library holds it) of the row of Table that a song's tag
// names Utf8 in its own text, or nothing when no song's does.
std::optional<std::string> FindNameByTagText(TSqliteDatabase& Database, TNameTable Table, std::string_view Utf8);

}  // namespace orvanta
