/*
 * Moves bytes between streams through one small stack buffer, so a copy of any length takes the
 * same memory.
 */
#include "tags/StreamCopy.h"

#include <algorithm>

namespace orvanta {

void CopyStreamBlocks(TStream& Source, TStream& Destination, std::int64_t Count) {
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    // A Count beyond what the source still holds is cut to that rest, never below 0.
    Count = std::min(Count, std::max<std::int64_t>(0, Source.Size() - Source.Position()));
    std::uint8_t buffer[4096];
    std::int64_t copied = 0;
    while (copied < Count) {
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(sizeof buffer, Count - copied));
        const std::size_t got = Source.Read(buffer, want);
        if (got == 0) break;
        Destination.Write(buffer, got);
        copied += static_cast<std::int64_t>(got);
    }
}

}  // namespace orvanta
