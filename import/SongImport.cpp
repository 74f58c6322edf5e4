/*
 * Turns an audio file into library rows in two stages: the file is read and its texts converted
 * first, and only then does a transaction write the song's rows and file size. The import and the
 * known-file check share one connection, which the session opens at whichever comes first and
 * keeps until it ends. The import does not ask whether the song is known, so a caller that wants
 * no duplicates checks first.
 */
#include "import/SongImport.h"

#include <sys/stat.h>

#include <cstdint>

#include "common/PathText.h"
#include "database/LibrarySchema.h"
#include "database/SongRowWriter.h"
#include "database/SongSizes.h"
#include "database/SqliteStatement.h"
#include "database/Transaction.h"
#include "database/sqlite3dll.h"
#include "import/TagReading.h"

namespace orvanta {

std::string GetFileName(const std::string& Path) { return SplitAtLastSlash(Path).Name; }

std::string GetDirectory(const std::string& Path) { return SplitAtLastSlash(Path).Folder; }

struct TImportSession::TConnection {
    explicit TConnection(const std::string& Path)
        : Database(Path),
          Rows(Database),
          FindSong(Database, "SELECT id FROM Songs WHERE Directory = ? AND FileName = ?") {
        UseWriteAheadLog(Database);
    }

    // Declared first because the two members below are built on it; they are also destroyed before
    // it.
    TSqliteDatabase Database;
    TSongRowWriter Rows;
    TSqliteStatement FindSong;
    bool FileIndexReady = false;
};

TImportSession::TImportSession(TLibraryLocation Library, TID3Engine& ID3Engine, IMediaLength& MediaPlayer)
    : FLibrary(std::move(Library)), FEngine(ID3Engine), FMedia(MediaPlayer) {}

// Defined here because the unique_ptr can only delete TConnection where that type is complete.
TImportSession::~TImportSession() = default;

TImportSession::TConnection& TImportSession::Connection() {
    if (!FConnection) FConnection = std::make_unique<TConnection>(FLibrary.DatabasePath());
    return *FConnection;
}

void TImportSession::Addsong(const std::string& FileName, const std::string& Directory) {
    const std::string path = Directory + FileName;
    const TSongRead song = ReadSong(FEngine, &FMedia, path);
    if (song.Video) throw ESongSkipped("video");
    // The file name has to stand in before the conversion below, so that it is transliterated like
    // a tag's title.
    const TSongTexts texts = WithFileNameTitle(song.Texts, path);
    const TSongTags tags = LibraryTags(texts);

    TConnection& connection = Connection();
    TTransaction transaction(connection.Database);
    // The division drops the remainder: 215999 ms is passed on as 215 seconds.
    connection.Rows.Insert(tags, song.LengthMs / 1000, FileName, Directory, OwnTagTexts(texts, tags));
    // The file's size, for what the player's choice takes.
    struct stat status {};
    // A failed stat does not fail the import: the song is committed without a size, which
    // FillMissingSongSizes can add later.
    if (::stat(path.c_str(), &status) == 0)
        WriteFileSize(connection.Database, FileName, Directory, static_cast<std::uint64_t>(status.st_size));
    transaction.Commit();
}

bool TImportSession::IsKnown(const std::string& FileName, const std::string& Directory) {
    TConnection& connection = Connection();
    if (!connection.FileIndexReady) {
        // Libraries made before the index existed get it at their first such check.
        connection.Database.RunStatement("CREATE INDEX IF NOT EXISTS SongsFile ON Songs (Directory, FileName)");
        // Set only after the statement succeeds, so a check that raised is followed by another
        // try.
        connection.FileIndexReady = true;
    }
    return connection.FindSong.QueryInteger({Directory, FileName}).has_value();
}

void Addsong(const TLibraryLocation& Library, TID3Engine& ID3Engine, IMediaLength& MediaPlayer,
             const std::string& FileName, const std::string& Directory) {
    TImportSession(Library, ID3Engine, MediaPlayer).Addsong(FileName, Directory);
}

}  // namespace orvanta
