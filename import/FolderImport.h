#pragma once
// Folder import: every song file (MP3 and the other formats) of one folder (one level, hidden files too,
// or the whole tree below it) imported into the library given, one session
// for the whole scan.

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Exception.h"
#include "database/LibraryPath.h"

namespace orvanta {

class TID3Engine;
class IMediaLength;

// A file (or, in a tree, a folder) that could not be imported, and why. The
// name is the file's path below the chosen folder.
struct TFolderImportFailure {
    std::string FileName;
    std::string Message;      // the whole message
    std::string Reason = {};  // in a few words (ImportFailureReason); the message where it is empty
};

// The choices beside the plain scan of one folder.
struct TFolderScanOptions {
    // Every folder below the chosen one is scanned too; links to folders are
    // followed, each folder entered once.
    bool IncludeSubFolders = false;
    // A file whose Directory and FileName are a row of Songs already is not
    // imported again; it counts as skipped.
    bool SkipKnownSongs = false;
};

// A song file that a scan found: where the import records it, and its path
// below the chosen folder, which messages name.
struct TSongFile {
    std::string Directory;
    std::string FileName;
    std::string Shown;
};

// What a scan found in the folder (and, with sub-folders, below it).
struct TFolderListing {
    std::vector<TSongFile> Songs;
    int Skipped = 0;                               // entries that are no song files
    std::vector<TFolderImportFailure> Unreadable;  // sub-folders that could not be listed, and why
    std::string ListingError;                      // why the chosen folder's listing stopped, if it did
};

// What one scan did.
struct TFolderScanReport {
    int Found = 0;     // song files found
    int Imported = 0;  // songs added to the library
    int Skipped = 0;   // entries that are no song files, known songs and files of video left out
    std::vector<TFolderImportFailure> Failures;
    std::string ListingError;  // why the listing stopped early, if it did
    bool Stopped = false;      // the scan was asked to stop before its end
};

// What an import of many songs reports, from the thread that imports.
class TImportProgress {
public:
    virtual ~TImportProgress() = default;
    // The scan found Count song files to import.
    virtual void Found(int Count) = 0;
    // The song of this path below the chosen folder is imported next; Done
    // songs were dealt with before it.
    virtual void Importing(int Done, const std::string& Shown) = 0;
};

// What an import of a list of song files did.
struct TSongFilesImport {
    int Imported = 0;  // songs added to the library
    int Known = 0;     // songs left out as already in the library
    int Done = 0;      // files dealt with: every one unless the import stopped
    // A file that failed: its place in the list, and why.
    struct TFailedSong {
        std::size_t Song = 0;
        std::string Message;  // the whole message
        std::string Reason;   // in a few words (ImportFailureReason)
    };
    std::vector<TFailedSong> Failed;
    // The place of each file left out as no song (ESongSkipped), and why.
    std::vector<std::pair<std::size_t, std::string>> Skipped;
    bool Stopped = false;  // asked to stop before the end of the list
};

class TImportSession;

// Imports Songs in their order through Session; a file that fails does not
// stop the others, but a failure of the library itself (ELibraryFailure)
// does, at once: it goes on to the caller, telling how many songs were added
// before it and how many were not. With SkipKnownSongs a file whose Directory
// and FileName are a row of Songs already is left out. Progress, when given,
// hears of each song before it is dealt with (its Found is the caller's);
// Stop, once requested, ends the import before the next song.
TSongFilesImport ImportSongFiles(TImportSession& Session, const std::vector<TSongFile>& Songs, bool SkipKnownSongs,
                                 TImportProgress* Progress = nullptr, const std::stop_token& Stop = {});

// Raised by SelectFolderOK when no folder is chosen, when the folder cannot be
// listed, or after the scan, naming every file that failed.
class EFolderImportException : public Exception {
public:
    explicit EFolderImportException(const std::string& Message, TFolderScanReport Report = {});
    const std::vector<TFolderImportFailure>& Failures() const { return FReport.Failures; }
    // The scan as far as it went; empty when no scan ran.
    const TFolderScanReport& Report() const { return FReport; }

private:
    TFolderScanReport FReport;
};

// Whether an entry of that name is imported: its last four characters are
// ".mp3", ASCII letters in any case.
bool IsMp3FileName(std::string_view Name);

// Whether an entry of that name is a song file: an MP3 file, or a file of
// one of the other formats (FLAC, Ogg, Opus, MP4, WAV, AIFF, WMA, Monkey's
// Audio, WavPack) by its extension, ASCII letters in any case.
bool IsSongFileName(std::string_view Name);

// The Directory recorded for the songs of Folder: Folder followed by one "/",
// or Folder itself when it already ends in "/" (a volume's root folder).
std::string FolderDirectory(const std::string& Folder);

// The song files of Folder (with IncludeSubFolders, of the tree below it too):
// entries whose name IsSongFileName and that are regular files or links to
// them, each folder's files in its listing's order before its sub-folders.
TFolderListing ListSongFiles(const std::string& Folder, bool IncludeSubFolders);

// The message for a scan that found no song file; when the folder's
// sub-folders, which it did not take, hold SongsBelow song files, it says so.
std::string NoSongFilesText(const std::string& Folder, std::size_t SongsBelow = 0);

// The message for a folder that could not be listed (or not to its end), with
// the system's Reason: "Cannot list the folder "/music/". Permission denied".
std::string ListingErrorText(const std::string& Folder, const std::string& Reason);

// The scan behind the Select Folder dialog's OK. Imports every song file that
// ListSongFiles finds, in that order; a file that fails does not stop the
// scan, a failure of the library itself does (ImportSongFiles) and goes on to
// the caller after ScanEnded. Progress, when given, hears of each song before
// it is imported; Stop, once requested, ends the scan before the next song
// (each song is wholly in the library or not at all). Then calls ScanEnded,
// where the caller refreshes the browser, enables the main window and hides
// the dialog, and returns what the scan did. When any file failed, or a
// folder could not be listed (or not to its end), it raises
// EFolderImportException after ScanEnded instead, naming each file that
// failed and why. An empty Folder (none chosen) raises EFolderImportException
// at once, before ScanEnded, so that the dialog stays open; it imports
// nothing.
TFolderScanReport SelectFolderOK(const TLibraryLocation& Library, TID3Engine& ID3Engine, IMediaLength& MediaPlayer,
                                 const std::string& Folder, const std::function<void()>& ScanEnded,
                                 TFolderScanOptions Options = {}, TImportProgress* Progress = nullptr,
                                 const std::stop_token& Stop = {});

}  // namespace orvanta
