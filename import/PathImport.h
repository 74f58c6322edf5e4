#pragma once
// An import of whatever the user hands over at once, files and folders mixed
// (several files chosen in the open-file dialog, or dropped on the window):
// each file as Add File imports it, each folder as Add Folder does, and one
// report of the whole at the end.

#include <string>
#include <vector>

#include "database/LibraryPath.h"

class TID3Engine;
class IMediaLength;

// A file that could not be imported, or a folder that could not be listed,
// and why.
struct TImportFailure {
    std::string Path;
    std::string Message;
};

struct TPathImportReport {
    int Imported = 0;                      // songs added to the library
    int Skipped = 0;                       // entries of folders that are not song files
    std::vector<TImportFailure> Failures;  // files, by their full path
    std::vector<TImportFailure> Unlisted;  // folders that could not be listed (or not to their end)
};

// Imports Paths in their order: a folder (or a link to one) by its MP3 files,
// one level deep, as the folder import does; any other path as the file
// itself, whatever its name, as Add File does. A path that fails does not
// stop the others. Raises nothing for a file or folder that fails.
TPathImportReport ImportPaths(const TLibraryLocation& Library, TID3Engine& ID3Engine, IMediaLength& MediaPlayer,
                              const std::vector<std::string>& Paths);

// One line for a status bar: "Imported 41 songs, 2 failed." or "Imported 1
// song." (folders that could not be listed count as failed).
std::string ImportSummary(const TPathImportReport& Report);

// The report of what failed, a paragraph for each: empty when nothing did.
std::string ImportFailureText(const TPathImportReport& Report);
