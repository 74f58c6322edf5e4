#pragma once
// Which songs the song list's filter lets through: those whose title, album,
// artist or genre contains the filter text, letters compared without regard
// to case (the library's one Latin-1 case rule, common/Latin1Case.h) or to
// accents: "cafe" finds "Café", "EMILE" finds "Émile". A text typed in
// another script is looked for both as the library spells it ("Чайков" as
// "Chaykov") and in the tags' own texts the window shows, folded alike
// (text/SearchFold.h): "chaykovsk", "Чайков" and "чайковский" all find
// "Пётр Ильич Чайковский".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Latin1Case.h"

namespace orvanta {

class TSongSet;

// A Latin-1 letter as the filter compares it: its small letter without its
// accent (À to Å and à to å as "a", Ç as "c", Ø as "o", Ý and ÿ as "y", ...);
// letters that are no accented form of another (Æ, Ð, Þ, ß) only by case;
// every other byte unchanged.
char FoldForFilter(char c);
std::string FoldForFilter(std::string_view Text);

// Whether Text contains FoldedNeedle (already folded) with Text folded; the
// empty needle is in every text.
bool ContainsFolded(std::string_view Text, std::string_view FoldedNeedle);

class TSongFilter {
public:
    // Text in Latin-1; the empty text lets every song through.
    explicit TSongFilter(std::string_view Text = {});

    // A filter that lets no song through: the text of one that holds a
    // character beyond Latin-1, which no text of the library can hold.
    static TSongFilter Nothing();

    // The filter of a text the user typed (UTF-8, any script).
    static TSongFilter OfTyped(std::string_view Utf8);

    bool Empty() const { return FNeedle.empty() && !FNothing && FTagNeedle.empty(); }
    // Whether every song this filter lets through Earlier lets through too
    // (its text holds Earlier's), so that it need only look at those.
    bool Narrows(const TSongFilter& Earlier) const;

    // Whether a song with these texts (as the library holds them) is shown.
    bool Matches(std::string_view Name, std::string_view Album, std::string_view Artist, std::string_view Genre) const;

    // Those of Songs (song numbers of Set) that it lets through, in order.
    // Each name is tested once, not once per song.
    std::vector<std::int32_t> Apply(const TSongSet& Set, const std::vector<std::int32_t>& Songs) const;

private:
    std::string FNeedle;     // folded
    bool FNothing = false;   // the library's texts hold no spelling of it
    std::string FTagNeedle;  // folded for the tags' own texts; empty when the text is Latin-1
};

}  // namespace orvanta
