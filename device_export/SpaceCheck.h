#pragma once
// Whether the export fits into the destination, checked before it writes
// anything: a player filled half-way is worse than one left as it was.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "convert/Mp3Quality.h"
#include "device_export/PlayerRecord.h"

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

    // What the plan shows: the songs of the export, those it copies (each of
    // the songs that share a file name counts) and their bytes, what the
    // copies add to the destination once in place (in allocation units, the
    // files they replace taken off), and the five index files' size.
    std::uint64_t Songs = 0;
    std::uint64_t CopiedSongs = 0;
    std::uint64_t CopiedBytes = 0;
    std::uint64_t Growth = 0;
    std::uint64_t IndexBytes = 0;
    // The songs it converts to MP3, and what their copies come to at the
    // quality's nominal bitrate (their room is counted by an upper bound).
    std::uint64_t ConvertedSongs = 0;
    std::uint64_t ConvertedBytes = 0;
};

// Copies in the destination whose size and modification time are known
// without a status call (the export's own record, checked against the
// folder's listing), by their names as FAT compares them (FoldedFileName).
using TKnownCopies = std::unordered_map<std::string, TRecordedCopy>;

// How the songs to convert count.
struct TConversionSpace {
    TMp3Quality Quality = TMp3Quality::Default();
    // The copies of ours on the player (the record's entries, converted ones
    // with their sources): with ChangedOnly, a converted copy whose source
    // and quality are those it was made from stays as it is.
    const std::vector<TRecordedCopy>* Ours = nullptr;
    // How many songs the converters hold finished ahead of the copy at most.
    std::uint64_t Ahead = 0;
};

// The most room the copy of a song of Seconds converted at Quality can take:
// its length at the quality's highest bitrate, with its tag.
std::uint64_t ConvertedSizeBound(std::int64_t Seconds, const TMp3Quality& Quality);
// What that copy comes to on average: at the quality's nominal bitrate.
std::uint64_t ConvertedSizeEstimate(std::int64_t Seconds, const TMp3Quality& Quality);

// Adds up what the export of the library will add to Folder. A song file
// that is missing counts as 0 (its copy fails later). With ChangedOnly, a
// song whose copy in the destination can stay (IsUnchangedCopy) counts
// nothing, and is listed in Unchanged; so is none of the songs that share a
// file name, as each of their copies replaces another's. Raises EExportError
// for a file name that would leave the destination.
// Songs, when given, are the ids (in ascending order) of the songs that go:
// the player's choice; without them, every song. Known, when given, spares
// ChangedOnly the status call of each copy it names: a song is compared with
// the copy's known size and time, the song's own status read as always.
// A song of another format than MP3 counts by the upper bound of its copy
// (ConvertedSizeBound), under the name of its copy (CopyNames.h).
TSpaceNeed MeasureSpaceNeed(TSqliteDatabase& Database, const TDestinationFolder& Folder, bool ChangedOnly,
                            const std::vector<std::int64_t>* Songs = nullptr, const TKnownCopies* Known = nullptr,
                            const TConversionSpace& Conversion = {});

// Raises EExportError, saying how much space is missing, when the export of
// the library does not fit into Folder; otherwise returns what it measured.
TSpaceNeed CheckFreeSpace(TSqliteDatabase& Database, const TDestinationFolder& Folder, bool ChangedOnly);

// The message of an export that does not fit: Need's figures, with Freed, the
// bytes that the removal of copies no longer chosen gives back.
std::string NoRoomText(const TDestinationFolder& Folder, const TSpaceNeed& Need, std::uint64_t Freed = 0);

}  // namespace orvanta
