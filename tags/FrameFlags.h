#pragma once
// The bits of a frame's two flag bytes in the engine's layout, and the
// table that maps ID3v2.3's bits onto them.

#include <array>
#include <cstdint>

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
