#pragma once
// Block-wise copies between streams, through one buffer of 4096 bytes.

#include <cstdint>

#include "platform/Stream.h"

namespace orvanta {

// Copies Count bytes from Source's position to Destination's position; Count
// 0 copies the whole source from its first byte.
void CopyStreamBlocks(TStream& Source, TStream& Destination, std::int64_t Count);

}  // namespace orvanta
