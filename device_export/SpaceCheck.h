#pragma once
// Whether the export fits into the destination, checked before it writes
// anything: a player filled half-way is worse than one left as it was.

#include <cstdint>
#include <vector>

namespace orvanta {

class TSqliteDatabase;
class TDestinationFolder;

struct TSpaceNeed {
    // What the destination must take beyond what it holds now, at the
    // export's fullest, in whole allocation units of the destination: the
    // songs new to it, what songs grow by, the five new index files (the
    // earlier ones stay until the end), and the songs of the largest batch
    // of copies, which are there twice until the batch is renamed into place.
    std::uint64_t Required = 0;
    // The destination's free space.
    std::uint64_t Available = 0;
    // The unit in which the destination hands out space.
    std::uint64_t AllocationUnit = 1;
    // With ChangedOnly: the ids of the songs whose copies in the destination
    // stay as they are, in ascending order. The export follows this plan, so
    // that it copies exactly what was counted: the library as it was when the
    // export began.
    std::vector<std::int64_t> Unchanged;
};

// Adds up what the export of the library will add to Folder. A song file
// that is missing counts as 0 (its copy fails later). With ChangedOnly, a
// song whose copy in the destination can stay (IsUnchangedCopy) counts
// nothing, and is listed in Unchanged; so is none of the songs that share a
// file name, as each of their copies replaces another's. Raises EExportError
// for a file name that would leave the destination.
TSpaceNeed MeasureSpaceNeed(TSqliteDatabase& Database, const TDestinationFolder& Folder, bool ChangedOnly);

// Raises EExportError, saying how much space is missing, when the export of
// the library does not fit into Folder; otherwise returns what it measured.
TSpaceNeed CheckFreeSpace(TSqliteDatabase& Database, const TDestinationFolder& Folder, bool ChangedOnly);

}  // namespace orvanta
