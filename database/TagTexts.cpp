/*
 * Keeps, beside the songs, those tag texts that the library's Latin-1 columns cannot reproduce, as
 * UTF-8 in SongTagTexts. OwnText decides what needs keeping; an empty text in memory and NULL in
 * the table both mean that the row's own text serves. The writer creates the table only when there
 * is something to store, so every reader first checks that it exists. ReadNameSpellings gathers
 * the texts per album, artist and genre row with counts of the songs using each, and Find looks up
 * a row in that result.
 */
#include "database/TagTexts.h"

#include <algorithm>
#include <unordered_map>

#include "common/Utf8Text.h"
#include "database/SchemaText.h"
#include "database/sqlite3dll.h"

namespace orvanta {

namespace {

// NULL for a text that the row's own holds.
TSqlValue Stored(const std::string& Text) {
    if (Text.empty()) return std::monostate{};
    return Text;
}

// NULL leaves a field as it is; "" clears it.
TSqlValue Given(const std::optional<std::string>& Text) {
    if (!Text) return std::monostate{};
    return *Text;
}

// First is the column of the title; the query must list artist, album and genre right after it.
TSongTagTexts TextsOfRow(const TSqliteQueryResults& Row, int First) {
    return {Row.ColumnText(First), Row.ColumnText(First + 1), Row.ColumnText(First + 2), Row.ColumnText(First + 3)};
}

// SELECT EXISTS gives exactly one row, 0 or 1, so the column is read without a test for the end.
bool TableExists(TSqliteDatabase& Database) {
    return Database
               .OpenQuery("SELECT EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'SongTagTexts')")
               ->ColumnInteger(0) != 0;
}

// "Café" is five bytes in the tag and four in the library; converted to UTF-8 the library's text
// is the same five bytes, so nothing is kept. A tag with a Cyrillic letter cannot match any
// converted Latin-1 text and is returned whole.
std::string OwnText(std::string_view Tag, const std::string& Library) {
    // Latin-1 is the first 256 code points: the library's text read as
    // Unicode is the tag's exactly when the tag's is all Latin-1.
    if (Tag.size() == Library.size() && Tag == Library) return {};
    if (Tag == Utf8FromLatin1(Library)) return {};
    return std::string(Tag);
}

}  // namespace

const std::string& TSongTagTexts::Of(TNameTable Table) const {
    switch (Table) {
        case TNameTable::Album: return Album;
        case TNameTable::Artist: return Artist;
        case TNameTable::Genre: break;
    }
    return Genre;
}

TSongTagTexts TagTextsBeside(const TSongTags& Library, std::string_view Title, std::string_view Artist,
                             std::string_view Album, std::string_view Genre) {
    return {OwnText(Title, Library.Title), OwnText(Artist, Library.Artist), OwnText(Album, Library.Album),
            OwnText(Genre, Library.Genre)};
}

void EnsureTagTextTable(TSqliteDatabase& Database) { Database.Execute(kTagTextsSchemaSql); }

bool HoldsTagTexts(TSqliteDatabase& Database) {
    // The order matters: the second query cannot be prepared on a library without the table.
    return TableExists(Database) && Database.OpenQuery("SELECT EXISTS (SELECT 1 FROM SongTagTexts)")->ColumnInteger(0);
}

// FChange numbers its placeholders because each text is used twice but bound once. For each field
// NULL keeps the column, and NULLIF turns "" into NULL, so clearing a text stores no empty string.
TTagTextWriter::TTagTextWriter(TSqliteDatabase& Database)
    : FDatabase(Database),
      FReplace(Database, "INSERT OR REPLACE INTO SongTagTexts VALUES (?, ?, ?, ?, ?)"),
      FRemove(Database, "DELETE FROM SongTagTexts WHERE Song = ?"),
      FAdd(Database, "INSERT OR IGNORE INTO SongTagTexts (Song) VALUES (?)"),
      FChange(Database,
              "UPDATE SongTagTexts SET Title = CASE WHEN ?2 IS NULL THEN Title ELSE NULLIF(?2, '') END, "
              "Artist = CASE WHEN ?3 IS NULL THEN Artist ELSE NULLIF(?3, '') END, "
              "Album = CASE WHEN ?4 IS NULL THEN Album ELSE NULLIF(?4, '') END, "
              "Genre = CASE WHEN ?5 IS NULL THEN Genre ELSE NULLIF(?5, '') END WHERE Song = ?1"),
      FRemoveEmpty(Database,
                   "DELETE FROM SongTagTexts WHERE Song = ? AND Title IS NULL AND Artist IS NULL AND Album IS NULL "
                   "AND Genre IS NULL") {}

// FTable has three states: not looked up yet, absent and present. The schema is asked once per
// writer, and only a call with Needed creates the table, after which the answer is true.
bool TTagTextWriter::TableReady(bool Needed) {
    if (!FTable) FTable = TableExists(FDatabase);
    if (!*FTable && Needed) {
        EnsureTagTextTable(FDatabase);
        FTable = true;
    }
    return *FTable;
}

void TTagTextWriter::Set(std::int64_t Song, const TSongTagTexts& Texts) {
    if (Texts.Empty()) {
        // Without the table there is no row to remove, so clearing a song's texts does not create
        // it.
        if (TableReady(false)) FRemove.Run({Song});
        return;
    }
    TableReady(true);
    // The whole row is replaced: a field that is empty in Texts loses what was stored before,
    // unlike in Change.
    FReplace.Run({Song, Stored(Texts.Title), Stored(Texts.Artist), Stored(Texts.Album), Stored(Texts.Genre)});
}

void TTagTextWriter::Change(std::int64_t Song, const TSongTagTextsUpdate& Texts) {
    const auto kept = [](const std::optional<std::string>& text) { return text && !text->empty(); };
    // True when at least one given text is not empty, which is the only case that needs a row, and
    // so the table, to exist.
    const bool keeps = kept(Texts.Title) || kept(Texts.Artist) || kept(Texts.Album) || kept(Texts.Genre);
    if (!TableReady(keeps)) return;
    // Adds a row of NULLs for a song that has none, so that the UPDATE finds one; an existing row
    // is left as it is.
    if (keeps) FAdd.Run({Song});
    FChange.Run({Song, Given(Texts.Title), Given(Texts.Artist), Given(Texts.Album), Given(Texts.Genre)});
    // If a song's only own text is its title and the title is given as "", the UPDATE leaves four
    // NULLs and the row goes. When a text was kept the row cannot be empty, so the check is
    // skipped.
    if (!keeps) FRemoveEmpty.Run({Song});
}

TTagTextLookup::TTagTextLookup(TSqliteDatabase& Database)
    : FTable(TableExists(Database)),
      FLookup(Database, "SELECT Title, Artist, Album, Genre FROM SongTagTexts WHERE Song = ?") {}

TSongTagTexts TTagTextLookup::Of(std::int64_t Song) {
    // The table is looked for once, when the lookup is made; one created later is not seen by it.
    if (!FTable) return {};
    // NULL columns arrive as "", so a song without a row and a field without an own text look
    // alike to the caller.
    const std::optional<std::vector<std::string>> row = FLookup.QueryRowTexts({Song});
    if (!row || row->size() < 4) return {};
    return {(*row)[0], (*row)[1], (*row)[2], (*row)[3]};
}

void ForEachSongTagTexts(TSqliteDatabase& Database,
                         const std::function<void(std::int64_t Song, const TSongTagTexts& Texts)>& Visit) {
    if (!TableExists(Database)) return;
    auto rows = Database.OpenQuery("SELECT Song, Title, Artist, Album, Genre FROM SongTagTexts ORDER BY Song");
    for (; !rows->AtEnd(); rows->NextRow()) Visit(rows->ColumnInteger(0), TextsOfRow(*rows, 1));
}

// The binary search needs Rows in ascending order of Name, as ReadNameSpellings builds them. The
// pointer returned goes into Rows and is good only while that is unchanged; a name without own
// texts gives null.
const TNameSpellings::TRow* TNameSpellings::Find(std::int64_t Name) const {
    const auto found = std::lower_bound(Rows.begin(), Rows.end(), Name,
                                        [](const TRow& row, std::int64_t name) { return row.Name < name; });
    return found != Rows.end() && found->Name == Name ? &*found : nullptr;
}

// The result is indexed by the value of TNameTable: Album 0, Artist 1, Genre 2. Without the table
// all three are empty.
std::array<TNameSpellings, 3> ReadNameSpellings(TSqliteDatabase& Database) {
    std::array<TNameSpellings, 3> spellings;
    if (!TableExists(Database)) return spellings;
    // One pass over the own texts for the three tables: each text once in its
    // table's pool, each song a pair of its row's id and the text's index.
    std::array<std::vector<std::pair<std::int64_t, std::uint32_t>>, 3> pairs;
    // Keyed by hash and not by views of the texts, because the pool moves as it grows. Different
    // texts may share a hash, hence the multimap and the comparison with the pool before an index
    // is reused.
    std::array<std::unordered_multimap<std::size_t, std::uint32_t>, 3> interned;
    const auto intern = [&](TNameTable table, std::string_view text) {
        TNameSpellings& table_spellings = spellings[static_cast<std::size_t>(table)];
        auto& index = interned[static_cast<std::size_t>(table)];
        const std::size_t hash = std::hash<std::string_view>()(text);
        for (auto [place, end] = index.equal_range(hash); place != end; ++place)
            if (table_spellings.Text(place->second) == text) return place->second;
        const auto added = static_cast<std::uint32_t>(table_spellings.TextEnds.size());
        table_spellings.Texts += text;
        // Texts lie end to end and only their ends are stored: "Abba" and then an eight-byte text
        // give ends 4 and 12, so the second is bytes 4 to 11.
        table_spellings.TextEnds.push_back(static_cast<std::uint32_t>(table_spellings.Texts.size()));
        index.emplace(hash, added);
        return added;
    };
    {
        // The join leaves out own texts whose song is no longer in Songs.
        auto rows = Database.OpenQuery(
            "SELECT Songs.Album, Songs.Artist, Songs.Genre, SongTagTexts.Album, SongTagTexts.Artist, "
            "SongTagTexts.Genre FROM SongTagTexts JOIN Songs ON Songs.id = SongTagTexts.Song WHERE "
            "SongTagTexts.Album IS NOT NULL OR SongTagTexts.Artist IS NOT NULL OR SongTagTexts.Genre IS NOT NULL");
        for (; !rows->AtEnd(); rows->NextRow())
            for (const TNameTable table : {TNameTable::Album, TNameTable::Artist, TNameTable::Genre}) {
                // The table's value doubles as its place in the SELECT, which lists the ids in
                // columns 0 to 2 and the texts in 3 to 5. Artist, 1, reads its id from column 1
                // and its text from column 4; reordering the enum or the columns would mix them
                // up.
                const int column = static_cast<int>(table);
                const std::string text = rows->ColumnText(3 + column);
                if (!text.empty())
                    pairs[static_cast<std::size_t>(table)].emplace_back(rows->ColumnInteger(column),
                                                                        intern(table, text));
            }
    }
    for (const TNameTable table : {TNameTable::Album, TNameTable::Artist, TNameTable::Genre}) {
        TNameSpellings& table_spellings = spellings[static_cast<std::size_t>(table)];
        auto& songs = pairs[static_cast<std::size_t>(table)];
        // Ordering by name id and then by text index puts equal pairs next to each other, which
        // the counting below relies on.
        std::sort(songs.begin(), songs.end());
        TSqliteStatement songs_of_name(Database, "SELECT COUNT(*) FROM Songs WHERE " + NameTableName(table) + " = ?");
        // Pairs (5,0), (5,0), (5,2), (8,1) give name 5 the counts {0,2} and {2,1}, with First 0
        // and End 2, and an own total of 3. Name 8 follows with First 2 and End 3. The inner loops
        // move at forward, so the outer one has no step of its own.
        for (std::size_t at = 0; at < songs.size();) {
            TNameSpellings::TRow row;
            row.Name = songs[at].first;
            row.First = static_cast<std::uint32_t>(table_spellings.Counts.size());
            std::int64_t own = 0;
            while (at < songs.size() && songs[at].first == row.Name) {
                const std::uint32_t text = songs[at].second;
                std::int64_t count = 0;
                for (; at < songs.size() && songs[at].first == row.Name && songs[at].second == text; ++at) ++count;
                table_spellings.Counts.push_back({text, count});
                own += count;
            }
            row.End = static_cast<std::uint32_t>(table_spellings.Counts.size());
            // The songs of this name that have no own text for it: with 10 songs on name 5 and 3
            // counted above, Plain is 7. The lower bound keeps it from going negative.
            row.Plain = std::max<std::int64_t>(0, songs_of_name.QueryInteger({row.Name}).value_or(0) - own);
            table_spellings.Rows.push_back(row);
        }
        songs = {};
        interned[static_cast<std::size_t>(table)] = {};
        table_spellings.Texts.shrink_to_fit();
    }
    return spellings;
}

// Gives the library's spelling of the name whose tag text is exactly Utf8. When several songs
// match, the one with the lowest id decides, so the answer does not depend on the order of
// reading. A name whose tags are all Latin-1 has no own text and is not found here.
std::optional<std::string> FindNameByTagText(TSqliteDatabase& Database, TNameTable Table, std::string_view Utf8) {
    if (!TableExists(Database)) return std::nullopt;
    const TStatementText name = NameTableName(Table);
    TSqliteStatement find(Database, "SELECT " + name +
                                        ".Name FROM SongTagTexts JOIN Songs ON Songs.id = "
                                        "SongTagTexts.Song JOIN " +
                                        name + " ON " + name + ".id = Songs." + name + " WHERE SongTagTexts." + name +
                                        " = ? ORDER BY SongTagTexts.Song LIMIT 1");
    return find.QueryText({std::string(Utf8)});
}

}  // namespace orvanta
