#include "cli/Latin1.h"

#include <optional>

namespace orvanta {

std::string Latin1ToUtf8(std::string_view Latin1) {
    std::string utf8;
    utf8.reserve(Latin1.size());
    for (const char c : Latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

namespace {

// Latin-1 has room only for U+0000..U+00FF: one byte of ASCII, or a two-byte
// sequence whose lead byte is C2 or C3.
std::optional<std::string> DecodeToLatin1(std::string_view utf8) {
    std::string latin1;
    latin1.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            latin1 += utf8[i];
            continue;
        }
        if ((lead != 0xC2 && lead != 0xC3) || i + 1 == utf8.size()) return std::nullopt;
        const auto next = static_cast<unsigned char>(utf8[++i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        latin1 += static_cast<char>(((lead & 0x03) << 6) | (next & 0x3F));
    }
    return latin1;
}

}  // namespace

std::string Utf8ToLatin1(std::string_view Utf8) {
    if (auto latin1 = DecodeToLatin1(Utf8)) return *latin1;
    return std::string(Utf8);
}

}  // namespace orvanta
