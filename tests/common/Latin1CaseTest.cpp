// The one Latin-1 case rule.

#include <gtest/gtest.h>

#include "common/Latin1Case.h"

namespace orvanta {

namespace {

TEST(FoldLatin1Case, FoldsOnlyTheCapitalsOfAsciiAndLatin1) {
    // Every byte: capitals become their small letter, nothing else changes.
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const bool capital = (byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7);
        EXPECT_EQ(static_cast<unsigned char>(FoldLatin1Case(c)), capital ? byte + 0x20 : byte) << byte;
    }
    EXPECT_EQ(FoldLatin1Case(std::string_view("\xC9T\xC9 \xD7 \xDE\xDF")), "\xE9t\xE9 \xD7 \xFE\xDF");
}

}  // namespace

}  // namespace orvanta
