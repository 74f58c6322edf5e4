// Sizes in messages: decimal units, one decimal below 10.

#include <gtest/gtest.h>

#include "common/SizeText.h"

namespace orvanta {

namespace {

TEST(SizeText, WritesDecimalUnitsWithOneDecimalBelowTen) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {1, "1 byte"},
        {999, "999 bytes"},
        {1000, "1.0 KB"},
        {9940, "9.9 KB"},
        {9960, "10 KB"},  // rounds up past the decimal's range
        {595'000'000, "595 MB"},
        {999'600, "1.0 MB"},  // rounds up into the next unit
        {5'600'000'000, "5.6 GB"},
        {12'300'000'000'000, "12 TB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(SizeText(bytes), text) << bytes;
    EXPECT_EQ(FreeSpaceText(0), "nothing free");
    EXPECT_EQ(FreeSpaceText(48'000), "48 KB free");
}

}  // namespace

}  // namespace orvanta
