#pragma once
// The orders of the song list's columns when the user sorts by one of them.
// Text columns follow the one order of names (NameOrder.h); Album, Artist and
// Genre order the songs of one name by album, then track number, and Track
// sorts by album, then track, so that an album's songs stay together. Track
// numbers are the numbers their texts begin with, texts without one after
// them; Length goes by the seconds. Descending is the exact reverse. Texts
// sort by what the column shows: Name by each song's own title where its tag
// has one, the names by the text their name list shows.

#include <cstdint>
#include <string_view>
#include <vector>

#include "browser/SongListColumns.h"

namespace orvanta {

class TSongSet;

// The default text comparison of a sortable list: byte by byte, small ASCII
// letters taken as capitals, bytes from 128 up never folded; a text comes
// before every longer text that begins with it.
int CompareSortTexts(std::string_view A, std::string_view B);

// A sortable list's own answer for column ColIndex (see TSongListColumn) on
// two cell texts; other columns are left to the default comparison (Handled
// stays false). Track: by the leading number; texts without one come after
// all that have one, among themselves in the default text order. Length: by
// minutes, then seconds.
void CompareSongColumns(int ColIndex, std::string_view Str1, std::string_view Str2, int& Res, bool& Handled);

// Songs (song numbers of Set) in the order of Column; songs that compare
// equal keep their order in Songs.
std::vector<std::int32_t> SortSongs(const TSongSet& Set, std::vector<std::int32_t> Songs, TSongListColumn Column,
                                    bool Ascending);

// Whether Songs stand in that order (for checks and benchmarks).
bool SongsSorted(const TSongSet& Set, const std::vector<std::int32_t>& Songs, TSongListColumn Column, bool Ascending);

}  // namespace orvanta
