// The orders of the song list's columns: the default text comparison, Track by
// its leading number, and the reading of texts as integers.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "browser/LengthText.h"
#include "browser/NumberText.h"
#include "browser/SongListColumns.h"
#include "browser/SongOrder.h"

namespace orvanta {

namespace {

// First has to sort strictly before Second. Name becomes part of the test's name, so it must be
// unique and hold no spaces or punctuation.
struct TextOrder {
    const char* Name;
    std::string First;
    std::string Second;
};

// Test names and failures show the case's name, not its bytes.
void PrintTo(const TextOrder& order, std::ostream* out) { *out << order.Name; }

class CompareSortTextsTest : public ::testing::TestWithParam<TextOrder> {};

TEST_P(CompareSortTextsTest, FirstComesBeforeSecond) {
    const TextOrder& order = GetParam();
    // Checked both ways round, so a comparison that ignores the order of its arguments cannot
    // pass.
    EXPECT_LT(CompareSortTexts(order.First, order.Second), 0);
    EXPECT_GT(CompareSortTexts(order.Second, order.First), 0);
}

// '_' (0x5F) lies between 'Z' (0x5A) and 'a' (0x61), so "Ab" before "_x" rules out folding to
// small letters, which would compare 0x61 with 0x5F. The high bytes have to compare as unsigned:
// as a signed char \xE9 is negative and would come before 'z'.
INSTANTIATE_TEST_SUITE_P(
    Texts, CompareSortTextsTest,
    ::testing::Values(TextOrder{"CaseIgnored", "apple", "Banana"}, TextOrder{"PrefixFirst", "Rock", "Rock and Roll"},
                      TextOrder{"UnderscoreAfterLetters", "Ab", "_x"},
                      TextOrder{"DigitsBeforeLetters", "9 Lives", "Abc"},
                      TextOrder{"HighBytesAfterLetters", "zz", "\xE9"}, TextOrder{"HighBytesNotFolded", "\xC9", "\xE9"},
                      TextOrder{"EmptyFirst", "", "a"}),
    [](const ::testing::TestParamInfo<TextOrder>& order) { return std::string(order.param.Name); });

TEST(CompareSortTexts, EqualWhenOnlyAsciiCaseDiffers) {
    EXPECT_EQ(CompareSortTexts("ABBA", "abba"), 0);
    EXPECT_EQ(CompareSortTexts("", ""), 0);
}

struct NumberCase {
    const char* Text;
    bool IsNumber;
    std::int32_t Value;
};

// Blanks may lead but not trail, and 2147483648, one above INT32_MAX, fails instead of wrapping.
// The value is looked at only on success, so nothing is promised about it after a failure.
TEST(TextToInteger, ReadsDecimalAndHexadecimalWholeNumbersOnly) {
    const NumberCase cases[] = {
        {"12", true, 12},         {"  7", true, 7},   {"+3", true, 3},    {"-4", true, -4},
        {"$1F", true, 31},        {"x10", true, 16},  {"0x10", true, 16}, {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0}, {"3/12", false, 0}, {"12 ", false, 0},  {"", false, 0},
        {"-", false, 0},          {"0x", false, 0},   {"1.5", false, 0},
    };
    for (const NumberCase& c : cases) {
        std::int32_t value = 0;
        EXPECT_EQ(TextToInteger(c.Text, value), c.IsNumber) << c.Text;
        if (c.IsNumber) {
            EXPECT_EQ(value, c.Value) << c.Text;
        }
    }
}

// Track texts in ascending order, in groups that compare equal: every text
// must come before every text of a later group.
TEST(TrackOrder, ByTheLeadingNumberThenTextsWithoutOne) {
    // "02/12" and "2" tie because only the leading number 2 counts. Texts without one follow every
    // number and compare as text with case ignored, which puts "a1" before "B".
    const std::vector<std::vector<std::string>> ascending = {
        {"-2"}, {"1"}, {"02/12", "2"}, {"3/12"}, {" 4"}, {"10", "10x"}, {"99999999999"}, {""}, {"a1"}, {"B"}, {"x10"},
    };
    const auto compare = [](const std::string& a, const std::string& b) {
        int res = 0;
        bool handled = false;
        CompareSongColumns(slTrack, a, b, res, handled);
        EXPECT_TRUE(handled);
        return res;
    };
    for (std::size_t g = 0; g < ascending.size(); ++g)
        for (std::size_t h = 0; h < ascending.size(); ++h)
            for (const std::string& a : ascending[g])
                for (const std::string& b : ascending[h]) {
                    const int expected = g < h ? -1 : (g > h ? 1 : 0);
                    // Only the sign is compared, since a comparison may return any positive or
                    // negative number. Equal groups are included, so ties must give exactly 0.
                    EXPECT_EQ((compare(a, b) > 0) - (compare(a, b) < 0), expected) << '"' << a << "\" / \"" << b << '"';
                }
}

TEST(TrackOrder, LeadingNumberReadsWhatTheTextBeginsWith) {
    // The last text comes back as 2^32 = 4294967296, not as its own value; that still places it
    // after every 32-bit number.
    const std::pair<const char*, std::int64_t> numbered[] = {
        {"3/12", 3}, {"07", 7}, {"  5 of 9", 5}, {"+8", 8}, {"-1", -1}, {"99999999999", std::int64_t{1} << 32}};
    for (const auto& [text, number] : numbered) {
        std::int64_t value = 0;
        EXPECT_TRUE(LeadingTrackNumber(text, value)) << text;
        EXPECT_EQ(value, number) << text;
    }
    // "x10" and "$1F" have no leading number here, although TextToInteger reads them as 16 and 31.
    for (const char* text : {"", " ", "-", "A1", "x10", "$1F", "/12"}) {
        std::int64_t value = 0;
        EXPECT_FALSE(LeadingTrackNumber(text, value)) << text;
    }
}

TEST(LengthText, ReadsBackWhatFormatLengthWrites) {
    for (const std::int64_t seconds : {0, 9, 59, 60, 245, 3599, 4503}) {
        const TLengthParts parts = ReadLengthText(FormatLength(seconds));
        EXPECT_EQ(parts.Minutes * 60 + parts.Seconds, seconds) << seconds;
    }
    // A negative length gives a minutes part that is no number: it reads as 0.
    EXPECT_EQ(FormatLength(-65), "-1:0-5");
    // -65 is -1 * 60 - 5, but the parts read back give 0 * 60 - 5 = -5, so the round trip above is
    // not promised below zero.
    const TLengthParts negative = ReadLengthText("-1:0-5");
    EXPECT_EQ(negative.Minutes, 0);
    EXPECT_EQ(negative.Seconds, -5);
}

}  // namespace

}  // namespace orvanta
