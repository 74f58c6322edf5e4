#pragma once
// The size of each song's file, kept in a table of the library's own
// (SongSizes), so that what the player's choice takes can be told without a
// status call per song. The import and the update from the files write it;
// songs imported before the table existed get theirs once, from a status call
// (FillMissingSongSizes in import/).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "database/SongRemoval.h"

namespace orvanta {

class TSqliteDatabase;

// Creates SongSizes on a library that has none yet.
void EnsureSongSizeTable(TSqliteDatabase& Database);

// Size as the size of every song of the file Directory followed by FileName.
void WriteFileSize(TSqliteDatabase& Database, const std::string& FileName, const std::string& Directory,
                   std::uint64_t Size);

// Size as the size of the song Id.
void WriteSongSize(TSqliteDatabase& Database, std::int64_t Id, std::uint64_t Size);

// Visits each song whose size the library does not keep yet, by id, one row
// at a time: a million songs' paths are never held together.
void ForEachSongWithoutSize(TSqliteDatabase& Database,
                            const std::function<void(std::int64_t Id, const std::string& Path)>& Visit);

// Whether Database holds a table (or view) of that name.
bool HasTable(TSqliteDatabase& Database, const std::string& Name);

}  // namespace orvanta
