#pragma once
// The case of ASCII letters only, whatever the locale: song extensions, the
// player's index file names, the tag engine's frame descriptions, and the
// sortable song list's default comparison, which folds ASCII alone. The
// filter and the player's file names fold by the Latin-1 rule instead
// (Latin1Case.h).

#include <cstddef>
#include <string_view>

namespace orvanta {

constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

constexpr bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() && SameIgnoringAsciiCase(text.substr(text.size() - ending.size()), ending);
}

}  // namespace orvanta
