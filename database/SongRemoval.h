#pragma once
// Taking songs out of the library. Only rows go: the song files stay on disk.
// Each removal is one transaction, and the Album, Artist and Genre rows that
// no song uses any more go with it, so that neither the lists nor the device
// files hold an empty name.

#include <cstdint>
#include <string>
#include <vector>

#include "database/LibraryPath.h"

namespace orvanta {

class TSqliteDatabase;

// A song row as removal names it: its id and its file's full path.
struct TSongPath {
    std::int64_t Id = 0;
    std::string Path;  // Directory followed by FileName
};

// Removes the songs with these ids; returns how many rows went.
int RemoveSongs(TSqliteDatabase& Database, const std::vector<std::int64_t>& Ids);

// The songs whose full path is one of Paths (a file imported twice has two).
std::vector<TSongPath> SongsAtPaths(TSqliteDatabase& Database, const std::vector<std::string>& Paths);

// The songs whose file no longer exists (or is no regular file).
std::vector<TSongPath> MissingSongs(TSqliteDatabase& Database);

// The same three on the library at Library, each on a connection of its own
// that is closed when it returns: the window's and the terminal's removals. A
// failure of the library itself raises ELibraryFailure, which RemoveSongs
// tells as a removal that did not happen.
int RemoveSongs(const TLibraryLocation& Library, const std::vector<std::int64_t>& Ids);
std::vector<TSongPath> SongsAtPaths(const TLibraryLocation& Library, const std::vector<std::string>& Paths);
std::vector<TSongPath> MissingSongs(const TLibraryLocation& Library);

// Removes the Album, Artist and Genre rows that no song points to. Part of the
// caller's transaction.
void RemoveUnusedNames(TSqliteDatabase& Database);

}  // namespace orvanta
