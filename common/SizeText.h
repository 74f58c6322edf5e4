#pragma once
// Sizes as every message writes them: in decimal units, as the makers of
// drives count them, so that a person compares them with what a file manager
// or the player's box says.

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "common/CountText.h"

namespace orvanta {

// "512 bytes", "3.2 GB", "14 GB": powers of 1000, one decimal below 10, the
// largest unit in which the size stays below 1000.
inline std::string SizeText(std::uint64_t Bytes) {
    constexpr const char* Units[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
    if (Bytes < 1000) return CountOf(Bytes, "byte", "bytes");
    std::size_t unit = 0;
    long double value = static_cast<long double>(Bytes) / 1000;
    while (unit + 1 < std::size(Units) && value >= 999.5L) {
        value /= 1000;
        ++unit;
    }
    const long long tenths = std::llround(value * 10);
    if (tenths >= 100) return std::to_string(std::llround(value)) + " " + Units[unit];
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + Units[unit];
}

// The free space of a volume: "595 MB free", and "nothing free" rather than
// "0 bytes free".
inline std::string FreeSpaceText(std::uint64_t Bytes) {
    return Bytes == 0 ? std::string("nothing free") : SizeText(Bytes) + " free";
}

}  // namespace orvanta
