#pragma once
// zlib compression of frame data, staged in a temporary file so that no
// second copy of a large frame is held in memory.

#include <cstddef>

#include "platform/MemoryStream.h"

namespace orvanta {

// The compressed frames of one tag may not unpack to more than this together:
// a hostile frame of a few bytes could otherwise claim all memory.
inline constexpr std::size_t MaxDecompressedFrameSize = 64u << 20;

// Replaces the stream's content by its zlib compression at level 9.
void CompressFrameData(TMemoryStream& Stream);
// Replaces the stream's content by its zlib decompression. Data that ends
// early gives what was inflated so far; bytes after the zlib stream are
// ignored; an output past Limit raises.
void DecompressFrameData(TMemoryStream& Stream, std::size_t Limit = MaxDecompressedFrameSize);

}  // namespace orvanta
