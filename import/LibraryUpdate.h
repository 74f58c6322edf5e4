#pragma once
// Reading the library's files again: every song's tag and length, as the
// import reads them, and its row updated where a text, the track or the
// length changed since (another tagger rewrote the file, the file was cut).

#include <stop_token>
#include <string>
#include <vector>

#include "database/LibraryPath.h"
#include "import/FolderImport.h"
#include "import/JobReport.h"

namespace orvanta {

class TID3Engine;
class IMediaLength;

// One field of a row that the file now gives otherwise.
struct TFieldChange {
    std::string Field;  // "title", "artist", "album", "genre", "track" or "length"
    std::string Old;    // as the library held it (a length in seconds)
    std::string New;
    // Old and New are the texts the window shows (the tag's own texts, in
    // UTF-8, where the library has them) rather than the library's: a library
    // made before it kept them gets them so.
    bool TagText = false;
};

struct TSongUpdate {
    std::string Path;
    std::vector<TFieldChange> Changes;
};

struct TUpdateReport {
    int Found = 0;                               // songs of the library
    int Checked = 0;                             // songs whose files were read
    std::vector<TSongUpdate> Updated;            // rows that changed
    int Respelled = 0;                           // of them, rows whose "?" became Latin letters
    std::vector<std::string> Missing;            // songs whose file is gone
    std::vector<TFolderImportFailure> Failures;  // files that could not be read (full paths)
    bool Stopped = false;
};

// Reads every song's file of Library again and updates the rows that differ,
// each in one transaction; the Album, Artist and Genre rows no song uses any
// more are removed at the end. Progress, when given, hears of each song
// (Found: the number of songs); Stop, once requested, ends the work before
// the next song. Songs whose files are gone are listed and left in the
// library. A failure of the library itself stops the work at once with
// ELibraryFailure, telling how many songs were checked before it.
TUpdateReport UpdateFromFiles(const TLibraryLocation& Library, TID3Engine& ID3Engine, IMediaLength& MediaPlayer,
                              TImportProgress* Progress = nullptr, const std::stop_token& Stop = {});

// "Checked 650 songs: 12 updated, 3 missing, 1 failed."; after a stop,
// "Stopped after 120 of 650 songs: checked 118: ...". When rows of a library
// made before the transliteration had "?" for letters beyond Latin-1, it
// adds: "12 songs had "?" in place of letters beyond Latin-1 and now have
// them in Latin letters."
std::string UpdateSummary(const TUpdateReport& Report);

// The summary, with a line for each song whose file is gone and each file
// that could not be read.
TJobReport UpdateJobReport(const TUpdateReport& Report);

}  // namespace orvanta
