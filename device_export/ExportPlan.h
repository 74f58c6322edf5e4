#pragma once
// What an export will do, worked out before anything is written: the player's
// choice, the player's own record of the copies this program wrote there, and
// one listing of the player's root folder give the songs to copy and to keep,
// the copies to remove, the bytes and whether they fit. The plan writes
// nothing; `orvanta-cli export --plan`, Select Drive and the export job share
// it, and the job follows it step by step.
//
// A song of the export is copied, converted to MP3 (a song of another
// format: counted by an upper bound of its copy's size, shown as "To
// convert: …, about …" at the quality's nominal bitrate), or kept as it is
// (Space.Unchanged): a converted copy whose source, as the player's record
// names it, has the same size and time and was converted at the same
// quality stays too.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "convert/Mp3Quality.h"
#include "device_export/PlayerRecord.h"
#include "device_export/SpaceCheck.h"

namespace orvanta {

class TSqliteDatabase;
class TDestinationFolder;

struct TExportPlanOptions {
    // Copy only new and changed songs (TExportOptions::ChangedOnly).
    bool ChangedOnly = false;
    // When the choice does not fit: take its songs album by album, in the
    // order of the library's album list, skipping an album that does not
    // fit, until the player is full less a margin (1% of the volume, at
    // least 16 MB).
    bool Fill = false;
    // Puts album names in the order of the library's album list (the
    // browser's collation); without it, byte order.
    std::function<void(std::vector<std::string>&)> SortAlbumNames = {};
    // The quality of converted songs, and the converters (0: one per core),
    // whose finished copies wait in the export's folder.
    TMp3Quality Quality = TMp3Quality::Default();
    unsigned Converters = 0;
};

struct TExportPlan {
    // No choice (and no fill): the index files are those of the whole
    // library, as the statements read it; otherwise Songs holds the ids of
    // the songs that go, in ascending order.
    bool WholeLibrary = true;
    std::vector<std::int64_t> Songs;

    // The copies and the index files, measured as the export's space check
    // does (Space.Unchanged: the songs whose copies stay, with ChangedOnly).
    TSpaceNeed Space;

    // What the player's record says, and the copies of ours found on it now.
    TPlayerRecord::TState Record = TPlayerRecord::TState::Absent;
    std::vector<TRecordedCopy> Ours;
    // Our copies that no song of the export writes any more: to remove.
    std::vector<TRecordedCopy> Removals;
    std::uint64_t RemovalBytes = 0;      // their sizes
    std::uint64_t RemovalAllocated = 0;  // the space they give back
    // Files of the root that no record names and the export does not write.
    std::uint64_t ForeignFiles = 0;
    std::uint64_t ForeignBytes = 0;

    std::uint64_t FreeNow = 0;
    std::uint64_t FreeAfter = 0;
    bool Fits = false;
    std::uint64_t Missing = 0;
    // Where the copies need the room of the removed ones: remove first,
    // behind an index of just the songs whose copies are there now and stay
    // (Interim, ascending ids), then copy, then the final index.
    bool RemoveFirst = false;
    std::vector<std::int64_t> Interim;

    // With Fill: the albums left off, in the album list's order.
    bool Filled = false;
    std::vector<std::string> AlbumsLeftOff;

    // The songs that the player's Songs.bin lists now, and how many of them
    // the new index no longer lists (a song is its id and title there).
    std::uint64_t PlayerSongs = 0;
    std::uint64_t DroppedSongs = 0;
    // More than half of them, or all of them: ask first.
    bool AsksFirst = false;
};

// The plan of an export of the library of Database into Folder (opened to
// examine or to export). Raises EExportError when the player cannot be
// examined, ESqliteException when the library cannot be read.
TExportPlan MakeExportPlan(TSqliteDatabase& Database, const TDestinationFolder& Folder,
                           const TExportPlanOptions& Options);

// The plan's lines, as `export --plan` prints them and Select Drive shows
// them: "To copy: 12 songs, 48 MB", "To convert: 3 songs, about 21 MB",
// "To remove: …", "Unchanged: …", "Not
// written by this program: …" (when there are such files), "Free now: …,
// after: …", then "Fits." or "Does not fit: 12 MB missing.".
std::vector<std::string> PlanLines(const TExportPlan& Plan);

// The albums left off by a fill, as one line; empty when none was.
std::string AlbumsLeftOffText(const TExportPlan& Plan);

// The question before an export that takes most songs off the player:
// "The export takes 40 of the 60 songs that "/media/me/PLAYER/" lists now off it."
std::string DropQuestionText(const TExportPlan& Plan, const std::string& Player);

// 1% of the volume, at least 16 MB: what a fill leaves free.
std::uint64_t FillMargin(std::uint64_t VolumeBytes);

}  // namespace orvanta
