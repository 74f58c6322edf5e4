#pragma once
// The one case rule for the library's texts, which are Latin-1 bytes: the
// capitals of ASCII and of Latin-1 (À to Þ, but not the multiplication sign
// ×) become their small letters, every other byte stays. The song list's
// filter matches texts so, and the export compares file names on the player
// so, as FAT does under the kernel's default character set (ISO 8859-1).

#include <string>
#include <string_view>

namespace orvanta {

// The small letter of a capital; every other byte unchanged.
constexpr char FoldLatin1Case(char c) {
    const auto byte = static_cast<unsigned char>(c);
    const bool capital = (byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7);
    return capital ? static_cast<char>(byte + 0x20) : c;
}

inline std::string FoldLatin1Case(std::string_view Text) {
    std::string folded(Text);
    for (char& c : folded) c = FoldLatin1Case(c);
    return folded;
}

}  // namespace orvanta
