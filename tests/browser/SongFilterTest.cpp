// The song list's filter: which songs a filter text lets through.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "browser/SongFilter.h"

namespace orvanta {

namespace {

struct FilterCase {
    const char* Name;
    std::string Filter;
    bool Shown;
};

void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.Name; }

class SongFilterTest : public ::testing::TestWithParam<FilterCase> {};

// One song: title "Caf\xE9 Society", album "\xC9T\xC9 Hits", artist "Mary_Jane",
// genre "Rock" (\xE9 and \xC9 are the Latin-1 small and capital e acute).
TEST_P(SongFilterTest, ShowsTheSongWhenAnyOfItsFourTextsContainsTheFilter) {
    const FilterCase& c = GetParam();
    const TSongFilter filter(c.Filter);
    EXPECT_EQ(filter.Matches("Caf\xE9 Society", "\xC9T\xC9 Hits", "Mary_Jane", "Rock"), c.Shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SongFilterTest,
    ::testing::Values(
        FilterCase{"EmptyShowsAll", "", true}, FilterCase{"TitlePart", "soci", true},
        FilterCase{"AsciiCapitals", "SOCIETY", true}, FilterCase{"Latin1SmallForCapital", "\xE9t\xE9", true},
        FilterCase{"Latin1CapitalForSmall", "CAF\xC9", true}, FilterCase{"AlbumOnly", "hits", true},
        FilterCase{"ArtistWithUnderscore", "y_j", true}, FilterCase{"GenreOnly", "ROCK", true},
        FilterCase{"AccentsIgnored", "cafe", true}, FilterCase{"AccentsIgnoredInTheFilter", "soci\xC9ty", true},
        FilterCase{"CapitalAccentsIgnored", "ete hits", true}, FilterCase{"AcrossTwoTexts", "Society\xC9", false},
        FilterCase{"LongerThanAnyText", "Caf\xE9 Society and more", false}, FilterCase{"Absent", "jazz", false}),
    [](const ::testing::TestParamInfo<FilterCase>& c) { return std::string(c.param.Name); });

TEST(ContainsFolded, FindsTheNeedleAnywhereAndTheEmptyNeedleEverywhere) {
    EXPECT_TRUE(ContainsFolded("", ""));
    EXPECT_TRUE(ContainsFolded("ABC", "abc"));
    EXPECT_TRUE(ContainsFolded("xxABcx", "abc"));
    EXPECT_TRUE(ContainsFolded("aab", "ab"));
    EXPECT_FALSE(ContainsFolded("ab", "abc"));
    EXPECT_FALSE(ContainsFolded("ABC", "ABC"));  // the needle must be folded already
}

}  // namespace

}  // namespace orvanta
