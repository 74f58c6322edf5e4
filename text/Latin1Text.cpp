/*
 * Turns UTF-8 into Latin-1 bytes in one pass, giving up at the first character or malformed
 * sequence that does not fit; pure ASCII is copied unchanged.
 */
#include "text/Latin1Text.h"

#include <cstdint>

namespace orvanta {

std::optional<std::string> Latin1Only(std::string_view Utf8) {
    std::size_t first = 0;
    while (first < Utf8.size() && static_cast<std::uint8_t>(Utf8[first]) < 0x80) ++first;
    if (first == Utf8.size()) return std::string(Utf8);
    // U+0080 to U+00FF are the two-byte sequences C2 80 to C3 BF.
    std::string bytes;
    bytes.reserve(Utf8.size());
    bytes.append(Utf8.substr(0, first));
    for (std::size_t i = first; i < Utf8.size(); ++i) {
        const auto lead = static_cast<std::uint8_t>(Utf8[i]);
        if (lead < 0x80) {
            bytes.push_back(static_cast<char>(lead));
            continue;
        }
        if ((lead != 0xC2 && lead != 0xC3) || i + 1 == Utf8.size()) return std::nullopt;
        const auto trail = static_cast<std::uint8_t>(Utf8[i + 1]);
        if ((trail & 0xC0) != 0x80) return std::nullopt;
        // The lead gives the top two bits, the trail the low six: C3 A9 (é) becomes C0 | 29 = E9.
        bytes.push_back(static_cast<char>(((lead & 0x03) << 6) | (trail & 0x3F)));
        ++i;
    }
    return bytes;
}

}  // namespace orvanta
