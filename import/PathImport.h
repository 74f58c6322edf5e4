#pragma once
// An import of whatever the user hands over at once, files and folders mixed
// (several files chosen in the open-file dialog, or dropped on the window):
// each file as Add File imports it, each folder as Add Folder does, and one
// report of the whole at the end.

#include <stop_token>
#include <string>
#include <vector>

#include "database/LibraryPath.h"
#include "import/FolderImport.h"
#include "import/JobReport.h"

namespace orvanta {

class TID3Engine;
class IMediaLength;

// A file that could not be imported, or a folder that could not be listed,
// and why.
struct TImportFailure {
    std::string Path;
    std::string Message;      // the whole message
    std::string Shown = {};   // a file's name, or its path below the folder handed over
    std::string Reason = {};  // in a few words (ImportFailureReason); the message where it is empty
};

// A folder handed over in which no song file was found, and how many song
// files its sub-folders hold where the import did not take them.
struct TFolderWithoutSongs {
    std::string Folder;
    std::size_t SongsBelow = 0;
    bool operator==(const TFolderWithoutSongs&) const = default;
};

struct TPathImportReport {
    int Found = 0;                         // song files to import, the files handed over included
    int Done = 0;                          // of them dealt with: all unless the import stopped
    int Imported = 0;                      // songs added to the library
    int Known = 0;                         // songs left out as already in the library
    int Skipped = 0;                       // entries of folders that are not song files
    std::vector<TImportFailure> Failures;  // files, by their full path
    std::vector<TImportFailure> Unlisted;  // folders that could not be listed (or not to their end)
    std::vector<TImportFailure> Left;      // song files left out as no songs, and why ("video")
    bool Stopped = false;                  // asked to stop before the last file
    // Folders handed over in which no song file was found.
    std::vector<TFolderWithoutSongs> FoldersWithoutSongs;
};

// Imports Paths in their order: a folder (or a link to one) by its MP3 files,
// one level deep or, with Options.IncludeSubFolders, with the whole tree below
// it, as the folder import does; any other path as the file itself, whatever
// its name, as Add File does. With Options.SkipKnownSongs a song already in
// the library is left out, whether it came as a file or in a folder. Every
// folder is listed first, so that Progress hears of the whole count (Found)
// before the first song; Stop, once requested, ends the import before the next
// song. A path that fails does not stop the others. Raises nothing for a file
// or folder that fails; a failure of the library itself stops the import at
// once with ELibraryFailure, as ImportSongFiles says.
TPathImportReport ImportPaths(const TLibraryLocation& Library, TID3Engine& ID3Engine, IMediaLength& MediaPlayer,
                              const std::vector<std::string>& Paths, TFolderScanOptions Options = {},
                              TImportProgress* Progress = nullptr, const std::stop_token& Stop = {});

// One line for a status bar: "Imported 41 songs, 2 failed.", "Imported 1
// song, 40 already in the library.", "Imported 3 songs, 1 skipped (video)."
// (folders that could not be listed count as failed); after a stop it says
// how far the import went.
std::string ImportSummary(const TPathImportReport& Report);

// The report of what failed: "12 of 320 files could not be imported." (and
// the folders that could not be listed), with a line for each, and a line
// for each file skipped ("clip.mp4: skipped: video."); no summary when
// nothing failed.
TJobReport ImportFailureReport(const TPathImportReport& Report);

}  // namespace orvanta
