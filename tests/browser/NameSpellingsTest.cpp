// The text a name list shows for a row whose songs spell it otherwise: the
// spelling most of its songs carry, the library's own name among them, the
// first in the order of names on a tie.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "browser/NameSpellings.h"

namespace orvanta {

namespace {

struct TSpellingCase {
    const char* Name;
    std::int64_t Plain;  // songs whose tag holds the row's name itself
    std::vector<std::pair<std::string, std::int64_t>> Own;
    std::string Shown;  // empty: the row's name
};

class ShownSpellingTest : public ::testing::TestWithParam<TSpellingCase> {};

TEST_P(ShownSpellingTest, IsTheSpellingMostSongsCarry) {
    TNameSpellings spellings;
    TNameSpellings::TRow row{7, GetParam().Plain, 0, 0};
    for (const auto& [text, songs] : GetParam().Own) {
        spellings.Texts += text;
        spellings.TextEnds.push_back(static_cast<std::uint32_t>(spellings.Texts.size()));
        spellings.Counts.push_back({static_cast<std::uint32_t>(spellings.TextEnds.size() - 1), songs});
    }
    row.End = static_cast<std::uint32_t>(spellings.Counts.size());
    spellings.Rows.push_back(row);
    EXPECT_EQ(ShownSpelling(spellings, row, "Wang Fei"), GetParam().Shown);
}

const TSpellingCase kSpellingCases[] = {
    {"TheMostSongs", 0, {{"王飛", 1}, {"王菲", 2}}, "王菲"},
    {"OnATieTheFirstInOrder", 0, {{"王飛", 1}, {"王菲", 1}}, "王菲"},  // U+83F2 before U+98DB
    {"TheLibrarysNameWhenMostSongsCarryIt", 2, {{"王菲", 1}}, ""},
    {"OnATieWithTheLibrarysNameTheFirstInOrder", 1, {{"王菲", 1}}, ""},  // Latin before Han
};

INSTANTIATE_TEST_SUITE_P(Cases, ShownSpellingTest, ::testing::ValuesIn(kSpellingCases),
                         [](const auto& Case) { return std::string(Case.param.Name); });

}  // namespace

}  // namespace orvanta
