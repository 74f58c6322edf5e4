#pragma once
// Reading the songs of a choice from the library into a TSongSet, for the
// window's song list: the whole set (on a thread of its own for a large
// library; it stops early when asked), or only its first songs, which show
// at once while the rest is read. The window reads with statements of its own
// that give the order of "SELECT * FROM Songs ORDER BY Name" (titles by their
// bytes, then by id): the rows as the table holds them, then the order of
// their ids from the index on the titles, which is far faster on a million
// songs than one sorted statement.

#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "browser/SongChoice.h"
#include "browser/SongSet.h"

namespace orvanta {

class TSqliteDatabase;

// Every song of Choice, in FirstOrder; Names must be the library's names read
// on the same connection. Nothing when Stop was requested before the end.
std::unique_ptr<TSongSet> ReadSongSet(TSqliteDatabase& Database, const TSongChoice& Choice,
                                      std::shared_ptr<const TNameTables> Names, const std::stop_token& Stop = {});

// The first Limit songs of Choice in that order, with only the names they
// show, looked up by id.
std::unique_ptr<TSongSet> ReadFirstSongs(TSqliteDatabase& Database, const TSongChoice& Choice, int Limit);

// How many songs Choice holds.
std::int64_t CountSongs(TSqliteDatabase& Database, const TSongChoice& Choice);

}  // namespace orvanta

namespace orvanta {

// The file of each song id, its folder followed by its name, as the library
// holds them; "" for an id that no song has.
std::vector<std::string> ReadSongPaths(TSqliteDatabase& Database, const std::vector<std::int64_t>& Ids);

}  // namespace orvanta
