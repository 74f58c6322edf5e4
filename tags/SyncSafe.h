#pragma once
// Sync-safe integers: seven bits in each byte, most significant byte first,
// the top bit of every byte 0 when written and ignored when read. Every size
// field of a tag uses them.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvanta {

// The largest value four sync-safe bytes hold (28 bits).
inline constexpr std::uint64_t MaxSyncSafe32 = 0x0FFFFFFF;

// Value of a sync-safe integer of Count bytes (4 or 5).
std::uint64_t SyncSafeDecode(const std::uint8_t* Bytes, std::size_t Count);
// The sync-safe form of Value's low 7*Count bits, most significant byte first.
std::vector<std::uint8_t> SyncSafeEncode(std::uint64_t Value, std::size_t Count);

}  // namespace orvanta
