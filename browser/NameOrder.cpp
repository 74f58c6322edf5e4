#include "browser/NameOrder.h"

#include <algorithm>
#include <cwchar>

namespace orvanta {

namespace {

// Latin-1 bytes are the first 256 code points, so each byte is its own wide
// character.
std::wstring WideLatin1(std::string_view Text) {
    std::wstring wide;
    wide.reserve(Text.size());
    for (const char c : Text) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return wide;
}

}  // namespace

int CompareNames(std::string_view A, std::string_view B) {
    // wcscoll stops at a zero character; a name holding one falls back to its bytes.
    if (A.find('\0') == std::string_view::npos && B.find('\0') == std::string_view::npos) {
        const int collated = std::wcscoll(WideLatin1(A).c_str(), WideLatin1(B).c_str());
        if (collated != 0) return collated;
    }
    return A.compare(B);
}

void SortNames(std::vector<std::string>& Names) {
    std::stable_sort(Names.begin(), Names.end(),
                     [](const std::string& a, const std::string& b) { return CompareNames(a, b) < 0; });
}

}  // namespace orvanta
