#pragma once
// The size of each song's file, kept in a table of the library's own
// (SongSizes), so that what the player's choice takes can be told without a
// status call per song. The import and the update from the files write it;
// songs imported before the table existed get theirs once, from a status call
// (FillMissingSongSizes in import/).

#include <cstdint>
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

// The songs whose size the library does not keep yet.
std::vector<TSongPath> SongsWithoutSize(TSqliteDatabase& Database);

// Whether Database holds a table (or view) of that name.
bool HasTable(TSqliteDatabase& Database, const std::string& Name);

}  // namespace orvanta
