#pragma once
// A frame header in the engine's layout: the identifier, the bits of the two
// flag bytes, and the table that maps ID3v2.3's flag bits onto them.

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvanta {

// Four bytes, each "0"-"9" or "A"-"Z" (Count 3 for ID3v2.2 identifiers).
constexpr bool IsValidFrameID(const std::uint8_t* Bytes, std::size_t Count = 4) {
    for (std::size_t i = 0; i < Count; ++i) {
        const std::uint8_t c = Bytes[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

namespace frame_flags {

// The status byte.
inline constexpr std::uint8_t TagAlterDiscardable = 0x40;
inline constexpr std::uint8_t FileAlterDiscardable = 0x20;
inline constexpr std::uint8_t ReadOnly = 0x10;
// The format byte.
inline constexpr std::uint8_t Grouping = 0x40;
inline constexpr std::uint8_t Compress = 0x08;
inline constexpr std::uint8_t Encrypted = 0x04;
inline constexpr std::uint8_t UnSynchronisation = 0x02;
inline constexpr std::uint8_t DataLengthIndicator = 0x01;

struct TMapping {
    std::uint8_t V23;  // the bit in an ID3v2.3 frame header
    std::uint8_t Own;  // the engine's bits that stand for it
};

inline constexpr std::array<TMapping, 3> V23Status = {{
    {0x80, TagAlterDiscardable},
    {0x40, FileAlterDiscardable},
    {0x20, ReadOnly},
}};

// A compressed ID3v2.3 frame carries its decompressed size, which the
// engine's layout calls the data length indicator.
inline constexpr std::array<TMapping, 3> V23Format = {{
    {0x80, Compress | DataLengthIndicator},
    {0x40, Encrypted},
    {0x20, Grouping},
}};

// The engine's flag byte for an ID3v2.3 one; bits without a mapping are dropped.
constexpr std::uint8_t FromV23(std::uint8_t Flags, const std::array<TMapping, 3>& Table) {
    std::uint8_t own = 0;
    for (const TMapping& bit : Table)
        if ((Flags & bit.V23) != 0) own = static_cast<std::uint8_t>(own | bit.Own);
    return own;
}

}  // namespace frame_flags

}  // namespace orvanta
