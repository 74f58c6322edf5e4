#pragma once
// Folder import: every MP3 file of one folder (one level, hidden files too)
// imported with Addsong into the library given.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Exception.h"
#include "database/LibraryPath.h"

class TID3Engine;
class IMediaLength;

// A file of the folder that could not be imported, and why.
struct TFolderImportFailure {
    std::string FileName;
    std::string Message;
};

// What one scan of a folder did.
struct TFolderScanReport {
    int Imported = 0;  // songs added to the library
    int Skipped = 0;   // entries that are not song files
    std::vector<TFolderImportFailure> Failures;
    std::string ListingError;  // why the listing stopped early, if it did
};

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

// The Directory recorded for the songs of Folder: Folder followed by one "/",
// or Folder itself when it already ends in "/" (a volume's root folder).
std::string FolderDirectory(const std::string& Folder);

// The scan behind the Select Folder dialog's OK. Imports, in the listing's
// order, every entry of Folder whose name IsMp3FileName and that is a regular
// file (or a link to one); a file that fails does not stop the scan. Then
// calls ScanEnded, where the caller refreshes the browser
// (UpdateDatabaseView), enables the main window and hides the dialog, and
// returns what the scan did. When any file failed, or the folder
// could not be listed (or not to its end), it raises EFolderImportException
// after ScanEnded instead, naming each file that failed and why.
// An empty Folder (none chosen) raises EFolderImportException at once,
// before ScanEnded, so that the dialog stays open; it imports nothing.
TFolderScanReport SelectFolderOK(const TLibraryLocation& Library, TID3Engine& ID3Engine, IMediaLength& MediaPlayer,
                                 const std::string& Folder, const std::function<void()>& ScanEnded);
