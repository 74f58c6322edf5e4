#include "database/SongRowWriter.h"

#include "database/sqlite3dll.h"

namespace orvanta {

TSongRowWriter::TSongRowWriter(TSqliteDatabase& Database)
    : FNames(Database),
      FInsert(Database, "INSERT INTO Songs VALUES (Null, ?, ?, ?, ?, ?, ?, ?, ?)"),
      FUpdate(Database,
              "UPDATE Songs SET Album = ?, Artist = ?, Genre = ?, Track = ?, Length = ?, Name = ? WHERE id = ? "
              "AND NOT (Album IS ? AND Artist IS ? AND Genre IS ? AND Track IS ? AND Length IS ? AND Name IS ?)"),
      FChanges(Database, "SELECT changes()"),
      FUpdateTexts(Database,
                   "UPDATE Songs SET Album = ?, Artist = ?, Genre = ?, Track = ?, Name = ? "
                   "WHERE Directory = ? AND FileName = ?") {}

TSongRowWriter::TNameIds TSongRowWriter::NameIds(const TSongTags& Tags) {
    TNameIds ids;
    ids.Album = FNames.FindOrInsert(TNameTable::Album, Tags.Album);
    ids.Artist = FNames.FindOrInsert(TNameTable::Artist, Tags.Artist);
    ids.Genre = FNames.FindOrInsert(TNameTable::Genre, Tags.Genre);
    return ids;
}

void TSongRowWriter::Insert(const TSongTags& Tags, std::int64_t Length, const std::string& FileName,
                            const std::string& Directory) {
    const TNameIds ids = NameIds(Tags);
    FInsert.Run({ids.Album, ids.Artist, ids.Genre, Tags.Track, Length, Tags.Title, FileName, Directory});
}

bool TSongRowWriter::Update(std::int64_t Id, const TSongTags& Tags, std::int64_t Length) {
    const TNameIds ids = NameIds(Tags);
    FUpdate.Run({ids.Album, ids.Artist, ids.Genre, Tags.Track, Length, Tags.Title, Id, ids.Album, ids.Artist, ids.Genre,
                 Tags.Track, Length, Tags.Title});
    return FChanges.QueryInteger({}).value_or(0) > 0;
}

void TSongRowWriter::UpdateTexts(const std::string& FileName, const std::string& Directory, const TSongTags& Tags) {
    const TNameIds ids = NameIds(Tags);
    FUpdateTexts.Run({ids.Album, ids.Artist, ids.Genre, Tags.Track, Tags.Title, Directory, FileName});
}

}  // namespace orvanta
