#pragma once
// Which songs the song list's filter lets through: those whose title, album,
// artist or genre contains the filter text, letters compared without regard
// to case by the library's one Latin-1 case rule (common/Latin1Case.h).

#include <string>
#include <string_view>

#include "common/Latin1Case.h"

namespace orvanta {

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
