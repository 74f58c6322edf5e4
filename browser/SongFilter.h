#pragma once
// Which songs the song list's filter lets through: those whose title, album,
// artist or genre contains the filter text, letters compared without regard
// to case. Texts are the library's Latin-1 bytes, so the capitals folded are
// the ASCII ones and those of Latin-1 (À to Þ, but not the multiplication
// sign).

#include <string>
#include <string_view>

namespace orvanta {

// The small letter of a capital; every other byte unchanged.
constexpr char FoldLatin1Case(char c) {
    const auto byte = static_cast<unsigned char>(c);
    const bool capital = (byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7);
    return capital ? static_cast<char>(byte + 0x20) : c;
}

std::string FoldLatin1Case(std::string_view Text);

// Whether Text contains FoldedNeedle (already folded) with Text's letters
// folded; the empty needle is in every text.
bool ContainsFolded(std::string_view Text, std::string_view FoldedNeedle);

class TSongFilter {
public:
    // Text in Latin-1; the empty text lets every song through.
    explicit TSongFilter(std::string_view Text = {});

    bool Empty() const { return FNeedle.empty(); }

    // Whether a song with these texts is shown.
    bool Matches(std::string_view Name, std::string_view Album, std::string_view Artist, std::string_view Genre) const;

private:
    std::string FNeedle;  // folded
};

}  // namespace orvanta
