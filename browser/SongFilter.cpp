#include "browser/SongFilter.h"

#include <algorithm>

namespace orvanta {

bool ContainsFolded(std::string_view Text, std::string_view FoldedNeedle) {
    if (FoldedNeedle.empty()) return true;
    if (FoldedNeedle.size() > Text.size()) return false;
    // Folds as it compares: a filter runs over every song at each keystroke,
    // and a folded copy of each text would cost an allocation per text.
    const auto same = [](char text, char needle) { return FoldLatin1Case(text) == needle; };
    return std::search(Text.begin(), Text.end(), FoldedNeedle.begin(), FoldedNeedle.end(), same) != Text.end();
}

TSongFilter::TSongFilter(std::string_view Text) : FNeedle(FoldLatin1Case(Text)) {}

bool TSongFilter::Matches(std::string_view Name, std::string_view Album, std::string_view Artist,
                          std::string_view Genre) const {
    return ContainsFolded(Name, FNeedle) || ContainsFolded(Album, FNeedle) || ContainsFolded(Artist, FNeedle) ||
           ContainsFolded(Genre, FNeedle);
}

}  // namespace orvanta
