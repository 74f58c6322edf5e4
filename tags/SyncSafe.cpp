/*
 * Turns sizes into seven-bit bytes and back: 128 in four bytes is 00 00 01 00 in hexadecimal.
 */
#include "tags/SyncSafe.h"

#include "common/Bytes.h"

namespace orvanta {

std::uint64_t SyncSafeDecode(const std::uint8_t* Bytes, std::size_t Count) {
    return bytes::TByteReader(Bytes, Count).SyncSafe(Count);
}

std::vector<std::uint8_t> SyncSafeEncode(std::uint64_t Value, std::size_t Count) {
    bytes::Buffer out;
    bytes::PutSyncSafe(out, Value, Count);
    return out;
}

}  // namespace orvanta
