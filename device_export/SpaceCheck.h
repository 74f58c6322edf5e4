#pragma once
// Whether the songs of the library fit into the destination, checked before
// the export writes anything: a player filled half-way is worse than one left
// as it was.

#include <cstdint>
#include <string>

class TSqliteDatabase;

struct TSpaceNeed {
    // What the copies will take, in whole allocation units of the destination.
    std::uint64_t Required = 0;
    // The destination's free space, plus what the files that the copies
    // replace take now.
    std::uint64_t Available = 0;
};

// Adds up the songs' sizes against the free space of Destination (a folder
// ending in "/"). A song file that is missing counts as 0 (its copy fails
// later); of songs sharing one file name only the largest counts, since each
// copy replaces the one before. Raises EExportError for a file name that
// would leave the destination.
TSpaceNeed MeasureSpaceNeed(TSqliteDatabase& Database, const std::string& Destination);

// Raises EExportError, saying how much space is missing, when the songs of
// the library do not fit into Destination.
void CheckFreeSpace(TSqliteDatabase& Database, const std::string& Destination);
