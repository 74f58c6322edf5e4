#include "import/SongImport.h"

#include <cstdint>

#include "common/PathText.h"
#include "database/NameRows.h"
#include "database/sqlite3dll.h"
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

}  // namespace

std::string GetFileName(const std::string& Path) { return SplitAtLastSlash(Path).Name; }

std::string GetDirectory(const std::string& Path) { return SplitAtLastSlash(Path).Folder; }

void Addsong(const TLibraryLocation& Library, TID3Engine& ID3Engine, IMediaLength& MediaPlayer,
             const std::string& FileName, const std::string& Directory) {
    const std::string path = Directory + FileName;
    // The media file is closed again before the tag is read.
    const std::int64_t length = MeasureLength(MediaPlayer, path);

    ID3Engine.SetFileName(path);
    TEngineDeactivator deactivator(ID3Engine);
    ID3Engine.SetActive(true);

    TSqliteDatabase database(Library.DatabasePath());
    // The texts are read one by one as they are needed: a text that the
    // engine cannot give leaves the rows found or inserted before it.
    const std::int32_t album = FindOrInsertName(database, TNameTable::Album, ID3Engine.Album());
    const std::int32_t artist = FindOrInsertName(database, TNameTable::Artist, ID3Engine.Artist());
    const std::int32_t genre = FindOrInsertName(database, TNameTable::Genre, ID3Engine.Genre());
    const std::string track = ID3Engine.Track();
    const std::string title = ID3Engine.Title();
    database.RunStatement("INSERT INTO Songs VALUES (Null, " + std::to_string(album) + ", " + std::to_string(artist) +
                          ", " + std::to_string(genre) + ", " + SqlLiteral(track) + ", " +
                          std::to_string(length / 1000) + ", " + SqlLiteral(title) + ", " + SqlLiteral(FileName) +
                          ", " + SqlLiteral(Directory) + ")");
    ID3Engine.SetActive(false);
}
