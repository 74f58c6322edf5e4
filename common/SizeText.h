#pragma once
// Sizes as every message writes them: decimal units, one decimal below 10
// ("5.6 GB", "595 MB", "48 KB", "512 bytes"), and free space that is gone as
// "nothing free" rather than "0 bytes free".

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace orvanta {

inline std::string SizeText(std::uint64_t Bytes) {
    if (Bytes == 1) return "1 byte";
    if (Bytes < 1000) return std::to_string(Bytes) + " bytes";
    constexpr const char* Units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    double value = static_cast<double>(Bytes) / 1000;
    std::size_t unit = 0;
    // A value that rounds to 1000 is written in the next unit ("1.0 MB", not "1000 KB").
    while (unit + 1 < std::size(Units) && std::round(value) >= 1000) {
        value /= 1000;
        ++unit;
    }
    char text[32];
    if (std::round(value * 10) < 100)
        std::snprintf(text, sizeof text, "%.1f %s", value, Units[unit]);
    else
        std::snprintf(text, sizeof text, "%.0f %s", value, Units[unit]);
    return text;
}

// "nothing free", "5.6 GB free".
inline std::string FreeSpaceText(std::uint64_t Bytes) {
    return Bytes == 0 ? std::string("nothing free") : SizeText(Bytes) + " free";
}

}  // namespace orvanta
