#include "browser/SongOrder.h"

#include <algorithm>

#include "browser/LengthText.h"
#include "browser/NumberText.h"
#include "browser/SongListColumns.h"
#include "common/AsciiText.h"

namespace orvanta {

namespace {

template <typename Integer>
int Compare(Integer a, Integer b) {
    return a == b ? 0 : (a > b ? 1 : -1);
}

int CompareTracks(std::string_view a, std::string_view b) {
    std::int64_t first = 0;
    std::int64_t second = 0;
    const bool first_numbered = LeadingTrackNumber(a, first);
    const bool second_numbered = LeadingTrackNumber(b, second);
    if (first_numbered && second_numbered) return Compare(first, second);
    if (first_numbered != second_numbered) return first_numbered ? -1 : 1;
    return CompareSortTexts(a, b);
}

}  // namespace

int CompareSortTexts(std::string_view A, std::string_view B) {
    const std::size_t shorter = std::min(A.size(), B.size());
    for (std::size_t i = 0; i < shorter; ++i) {
        if (A[i] == B[i]) continue;
        const auto a = static_cast<unsigned char>(UpperAscii(A[i]));
        const auto b = static_cast<unsigned char>(UpperAscii(B[i]));
        if (a != b) return int{a} - int{b};
    }
    if (A.size() == B.size()) return 0;
    return A.size() < B.size() ? -1 : 1;
}

void CompareSongColumns(int ColIndex, std::string_view Str1, std::string_view Str2, int& Res, bool& Handled) {
    if (ColIndex == slTrack) {
        Res = CompareTracks(Str1, Str2);
        Handled = true;
    } else if (ColIndex == slLength) {
        // A part that is no number counts as 0, so the sort always completes.
        const TLengthParts first = ReadLengthText(Str1);
        const TLengthParts second = ReadLengthText(Str2);
        const int by_minutes = Compare(first.Minutes, second.Minutes);
        Res = by_minutes != 0 ? by_minutes : Compare(first.Seconds, second.Seconds);
        Handled = true;
    }
}

}  // namespace orvanta
