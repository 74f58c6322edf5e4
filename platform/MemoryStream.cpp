/*
 * Reads and writes share one position, which may lie past the end of the bytes: a read there gives
 * 0, a write first fills the gap with zeros.
 */
#include "platform/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace orvanta {

std::size_t TMemoryStream::Read(void* Buffer, std::size_t Count) {
    if (FPosition >= FBytes.size()) return 0;
    const std::size_t n = std::min(Count, FBytes.size() - FPosition);
    if (n > 0) std::memcpy(Buffer, FBytes.data() + FPosition, n);
    FPosition += n;
    return n;
}

void TMemoryStream::Write(const void* Buffer, std::size_t Count) {
    if (Count == 0) return;
    if (FPosition + Count > FBytes.size()) FBytes.resize(FPosition + Count);
    std::memcpy(FBytes.data() + FPosition, Buffer, Count);
    FPosition += Count;
}

void TMemoryStream::SetSize(std::int64_t Value) {
    FBytes.resize(Value < 0 ? 0 : static_cast<std::size_t>(Value));
    // A position past the new end is pulled back to it.
    FPosition = std::min(FPosition, FBytes.size());
}

void TMemoryStream::Clear() {
    FBytes.clear();
    FPosition = 0;
}

}  // namespace orvanta
