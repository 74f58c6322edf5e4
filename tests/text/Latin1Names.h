#pragma once
// The expected texts of the tests are written in UTF-8 for the reader; the
// library keeps them in Latin-1.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvanta {

inline std::string Latin1(std::string_view utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        if (lead < 0x80) {
            bytes += static_cast<char>(lead);
        } else if ((lead == 0xC2 || lead == 0xC3) && i + 1 < utf8.size()) {
            bytes += static_cast<char>(((lead & 0x03) << 6) | (static_cast<std::uint8_t>(utf8[++i]) & 0x3F));
        } else {
            throw std::invalid_argument("an expected text beyond Latin-1: " + std::string(utf8));
        }
    }
    return bytes;
}

}  // namespace orvanta
