#pragma once
// The engine's fixed tables: genre names by ID3v1 number, readable names of
// frame identifiers, and the ID3v2.2 identifiers with their four-character
// counterparts. Built at compile time, read-only, shared by every engine.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace orvanta {

inline constexpr std::size_t GenreCount = 126;
inline constexpr std::size_t FrameNameCount = 75;

// Entry n is "(n) Name", e.g. entry 17 is "(17) Rock".
extern const std::array<std::string_view, GenreCount> GenreTable;
// Entries "ID=Description", e.g. "TIT2=Title".
extern const std::array<std::string_view, FrameNameCount> FrameNameTable;

// Entry Index of the genre table; an index outside it raises
// "List index out of bounds (%d)".
std::string GenreEntry(int Index);
// The name part of entry Index: "Rock" for 17.
std::string GenreName(int Index);

// The description of the first entry whose identifier equals Id without
// regard to case; false when there is none.
bool FrameDescription(std::string_view Id, std::string& Description);

// The four-character identifier that takes the place of an ID3v2.2 frame, or
// empty when the frame has no counterpart of the same layout.
std::string_view V22FrameCounterpart(std::string_view Id3);

}  // namespace orvanta
