/*
 * Stores songs by first turning the album, artist and genre texts into ids of name rows, then
 * binding those ids and the remaining values to statements that are prepared once and reused.
 * Insert and Update take a complete set of texts, while UpdateTexts changes only the fields that
 * have a value. Texts that the row itself cannot hold go to the tag text writer under the song's
 * id, so the row's id must be known before they are written.
 */
#include "database/SongRowWriter.h"

#include "database/sqlite3dll.h"

namespace orvanta {

// The first UPDATE repeats its six values in the WHERE with IS, which holds for two NULLs as well,
// so a row that already has them is not touched. In the second, COALESCE falls back to the
// column's own value where NULL is bound.
TSongRowWriter::TSongRowWriter(TSqliteDatabase& Database)
    : FNames(Database),
      FTagTexts(Database),
      FInsert(Database, "INSERT INTO Songs VALUES (Null, ?, ?, ?, ?, ?, ?, ?, ?)"),
      FInsertedId(Database, "SELECT last_insert_rowid()"),
      FRowsOfFile(Database, "SELECT id FROM Songs WHERE Directory = ? AND FileName = ?"),
      FUpdate(Database,
              "UPDATE Songs SET Album = ?, Artist = ?, Genre = ?, Track = ?, Length = ?, Name = ? WHERE id = ? "
              "AND NOT (Album IS ? AND Artist IS ? AND Genre IS ? AND Track IS ? AND Length IS ? AND Name IS ?)"),
      FChanges(Database, "SELECT changes()"),
      FUpdateTexts(Database,
                   "UPDATE Songs SET Album = COALESCE(?, Album), Artist = COALESCE(?, Artist), "
                   "Genre = COALESCE(?, Genre), Track = COALESCE(?, Track), Name = COALESCE(?, Name) "
                   "WHERE Directory = ? AND FileName = ?") {}

TSongRowWriter::TNameIds TSongRowWriter::NameIds(const TSongTags& Tags) {
    TNameIds ids;
    ids.Album = FNames.FindOrInsert(TNameTable::Album, Tags.Album);
    ids.Artist = FNames.FindOrInsert(TNameTable::Artist, Tags.Artist);
    ids.Genre = FNames.FindOrInsert(TNameTable::Genre, Tags.Genre);
    return ids;
}

void TSongRowWriter::Insert(const TSongTags& Tags, std::int64_t Length, const std::string& FileName,
                            const std::string& Directory, const TSongTagTexts& Own) {
    // The name rows come before the song: adding one moves last_insert_rowid(), which has to be
    // the song's when it is read below.
    const TNameIds ids = NameIds(Tags);
    FInsert.Run({ids.Album, ids.Artist, ids.Genre, Tags.Track, Length, Tags.Title, FileName, Directory});
    // A song of Latin-1 texts alone costs nothing more.
    if (!Own.Empty()) FTagTexts.Set(FInsertedId.QueryInteger({}).value_or(0), Own);
}

void TSongRowWriter::UpdateTagTexts(std::int64_t Id, const TSongTagTexts& Own) { FTagTexts.Set(Id, Own); }

bool TSongRowWriter::Update(std::int64_t Id, const TSongTags& Tags, std::int64_t Length) {
    const TNameIds ids = NameIds(Tags);
    // The first seven values fill the SET list and the id, the last six the comparison; both
    // groups keep the order of the columns in the statement.
    FUpdate.Run({ids.Album, ids.Artist, ids.Genre, Tags.Track, Length, Tags.Title, Id, ids.Album, ids.Artist, ids.Genre,
                 Tags.Track, Length, Tags.Title});
    // False for an id that has no row, too. The count is the UPDATE's alone, so name rows added
    // just before do not show in it.
    return FChanges.QueryInteger({}).value_or(0) > 0;
}

void TSongRowWriter::UpdateTexts(const std::string& FileName, const std::string& Directory, const TSongTagsUpdate& Tags,
                                 const TSongTagTextsUpdate& Own) {
    // NULL leaves a column as it is; only the names given are found or added.
    const auto name = [this](TNameTable Table, const std::optional<std::string>& Name) -> TSqlValue {
        if (!Name) return std::monostate{};
        return std::int64_t{FNames.FindOrInsert(Table, *Name)};
    };
    const auto text = [](const std::optional<std::string>& Text) -> TSqlValue {
        // An empty text is a value and overwrites the column; only a missing one keeps it.
        if (!Text) return std::monostate{};
        return *Text;
    };
    const TSqlValue album = name(TNameTable::Album, Tags.Album);
    const TSqlValue artist = name(TNameTable::Artist, Tags.Artist);
    const TSqlValue genre = name(TNameTable::Genre, Tags.Genre);
    FUpdateTexts.Run({album, artist, genre, text(Tags.Track), text(Tags.Title), Directory, FileName});
    if (!Own.Title && !Own.Artist && !Own.Album && !Own.Genre) return;
    // The ids are collected before the first change, so no query on Songs is still open while the
    // own texts are written. A file imported twice gives two ids, and both get the texts.
    for (const std::int64_t id : FRowsOfFile.QueryIntegers({Directory, FileName})) FTagTexts.Change(id, Own);
}

}  // namespace orvanta
