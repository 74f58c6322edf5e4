#pragma once
// The library's own failures made real for tests: a disk with nothing free,
// another program holding the library, a damaged page; and what SQLite's own
// check says of the library afterwards.

#include <filesystem>
#include <string>

#include "database/sqlite3dll.h"

namespace orvanta {

// Writes a file into Folder until the volume has no room left; returns the
// file, which the test removes to make room again.
std::filesystem::path FillVolume(const std::filesystem::path& Folder);

// The library's write lock, held from a connection of its own while the
// object lives, as another program holds it while it writes.
class TLibraryHold {
public:
    explicit TLibraryHold(const std::string& DatabasePath);
    TLibraryHold(const TLibraryHold&) = delete;
    TLibraryHold& operator=(const TLibraryHold&) = delete;

private:
    TSqliteDatabase FDatabase;
};

// The wait for another program's lock, shortened while the object lives.
class TShortBusyWait {
public:
    explicit TShortBusyWait(int Milliseconds = 100) { TSqliteDatabase::SetBusyTimeout(Milliseconds); }
    ~TShortBusyWait() { TSqliteDatabase::SetBusyTimeout(TSqliteDatabase::kDefaultBusyTimeout); }
    TShortBusyWait(const TShortBusyWait&) = delete;
    TShortBusyWait& operator=(const TShortBusyWait&) = delete;
};

// Damages the Genre table's page (no connection may be open): the genres it
// holds are still found through their index, but adding a genre meets the
// damage, as does anything that reads the table itself.
void DamageGenreTable(const std::string& DatabasePath);

// What PRAGMA integrity_check says of the library, its lines joined by "\n";
// "ok" for a sound one, the database's message where it cannot finish.
std::string IntegrityCheck(const std::string& DatabasePath);

}  // namespace orvanta
