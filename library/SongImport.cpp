#include "library/SongImport.h"

#include <cstdint>

#include "library/LibraryDatabase.h"
#include "library/sqlite3dll.h"
#include "platform/MediaLength.h"
#include "tags/ID3Engine.h"

namespace {

// Makes the engine inactive again however the import ends, so that the next
// import's FileName is not ignored and no file stays open.
class TEngineDeactivator {
public:
    explicit TEngineDeactivator(TID3Engine& Engine) : FEngine(Engine) {}
    ~TEngineDeactivator() {
        try {
            FEngine.SetActive(false);
        } catch (...) {
            // Closing writes nothing; an error here must not hide the first one.
        }
    }
    TEngineDeactivator(const TEngineDeactivator&) = delete;
    TEngineDeactivator& operator=(const TEngineDeactivator&) = delete;

private:
    TID3Engine& FEngine;
};

// The id of the Table row whose Name equals Name, inserting the row when there
// is none. Ids are read back by looking the row up again, and kept in 32 bits.
std::int32_t NameId(TSqliteDatabase& Database, const char* Table, const std::string& Name) {
    const std::string lookup = std::string("SELECT id FROM ") + Table + " WHERE Name = " + SqlLiteral(Name);
    const auto found = Database.OpenQuery(lookup);
    std::int64_t id = 0;
    if (found->AtEnd()) {
        Database.RunStatement(std::string("INSERT INTO ") + Table + " VALUES (Null, " + SqlLiteral(Name) + ")");
        const auto inserted = Database.OpenQuery(lookup);
        id = inserted->ColumnInteger(0);
    } else {
        id = found->ColumnInteger(0);
    }
    return static_cast<std::int32_t>(id);
}

}  // namespace

std::string GetFileName(const std::string& Path) {
    const auto separator = Path.rfind('/');
    return separator == std::string::npos ? Path : Path.substr(separator + 1);
}

std::string GetDirectory(const std::string& Path) {
    const auto separator = Path.rfind('/');
    return separator == std::string::npos ? std::string() : Path.substr(0, separator + 1);
}

void Addsong(TID3Engine& ID3Engine, IMediaLength& MediaPlayer, const std::string& FileName,
             const std::string& Directory) {
    const std::string path = Directory + FileName;
    // The media file is closed again before the tag is read.
    const std::int64_t length = MeasureLength(MediaPlayer, path);

    ID3Engine.SetFileName(path);
    TEngineDeactivator deactivator(ID3Engine);
    ID3Engine.SetActive(true);

    TSqliteDatabase database(LibraryDatabasePath());
    // The texts are read one by one as they are needed: a text that the
    // engine cannot give leaves the rows found or inserted before it.
    const std::int32_t album = NameId(database, "Album", ID3Engine.Album());
    const std::int32_t artist = NameId(database, "Artist", ID3Engine.Artist());
    const std::int32_t genre = NameId(database, "Genre", ID3Engine.Genre());
    const std::string track = ID3Engine.Track();
    const std::string title = ID3Engine.Title();
    database.RunStatement("INSERT INTO Songs VALUES (Null, " + std::to_string(album) + ", " + std::to_string(artist) +
                          ", " + std::to_string(genre) + ", " + SqlLiteral(track) + ", " +
                          std::to_string(length / 1000) + ", " + SqlLiteral(title) + ", " + SqlLiteral(FileName) +
                          ", " + SqlLiteral(Directory) + ")");
    ID3Engine.SetActive(false);
}
