// The one UTF-8 decoder: what it takes as a character, and how it cuts what
// is none into invalid parts.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "common/Utf8Text.h"

namespace orvanta {

namespace {

// The decoding of a whole text, part by part: "U+00E9" for a character, "?2"
// for an invalid part of two bytes.
std::string Parts(std::string_view Text) {
    // Walks the text by the Length the decoder reports for each part, valid or not, so every part
    // has to be at least one byte long or the loop would never end. Parts are joined by a space,
    // and an empty text gives an empty string.
    std::string parts;
    for (std::size_t at = 0; at < Text.size();) {
        const TUtf8Character character = DecodeUtf8Character(Text, at);
        char part[16];
        if (character.Valid)
            std::snprintf(part, sizeof part, "U+%04X", static_cast<unsigned>(character.CodePoint));
        else
            std::snprintf(part, sizeof part, "?%zu", character.Length);
        parts += (parts.empty() ? "" : " ") + std::string(part);
        at += character.Length;
    }
    return parts;
}

struct DecodeCase {
    const char* Name;
    std::string Bytes;
    const char* Parts;
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.Name; }

class Utf8Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, TakesWellFormedCharactersAndCutsTheRestIntoMaximalParts) {
    EXPECT_EQ(Parts(GetParam().Bytes), GetParam().Parts);
}

// An invalid part is the longest run of bytes that could still begin a well-formed character. E2
// 82 lacks only its last byte, so it counts as one part of two bytes. E0 allows only A0 to BF as
// its second byte, so in E0 80 AF the lead stands alone, and each continuation byte after it is a
// part of its own.
const DecodeCase kDecodeCases[] = {
    {"Ascii", "Ab", "U+0041 U+0062"},
    {"ZeroByteIsACharacter", std::string("a\0", 2), "U+0061 U+0000"},
    {"TwoBytes", "\xC3\xA9", "U+00E9"},
    {"ThreeBytes", "\xE2\x82\xAC", "U+20AC"},
    {"FourBytes", "\xF0\x9F\x98\x80", "U+1F600"},
    {"LastBeforeSurrogates", "\xED\x9F\xBF", "U+D7FF"},
    {"LastCodePoint", "\xF4\x8F\xBF\xBF", "U+10FFFF"},
    {"OverlongZeroIsTwoParts", "\xC0\x80", "?1 ?1"},
    {"OverlongTwoBytes", "\xC1\xBF", "?1 ?1"},
    {"OverlongThreeBytes", "\xE0\x80\xAF", "?1 ?1 ?1"},
    {"OverlongFourBytes", "\xF0\x80\x80\xAF", "?1 ?1 ?1 ?1"},
    {"Surrogate", "\xED\xA0\x80", "?1 ?1 ?1"},
    {"SurrogatePairInUtf8", "\xED\xA0\xBD\xED\xB8\x80", "?1 ?1 ?1 ?1 ?1 ?1"},
    {"PastLastCodePoint", "\xF4\x90\x80\x80", "?1 ?1 ?1 ?1"},
    {"NeverALeadByte", "\xF5\x80\xFF", "?1 ?1 ?1"},
    {"LoneContinuation", "a\x80z", "U+0061 ?1 U+007A"},
    {"TruncatedAtTheEndIsOnePart", "a\xE2\x82", "U+0061 ?2"},
    {"TruncatedFourBytes", "\xF0\x9F\x98", "?3"},
    {"TruncatedBeforeAnotherCharacter", "\xE2\x82\x41\xC3", "?2 U+0041 ?1"},
};

INSTANTIATE_TEST_SUITE_P(Common, Utf8Decoding, testing::ValuesIn(kDecodeCases),
                         [](const auto& case_info) { return std::string(case_info.param.Name); });

TEST(Latin1FromUtf8, ConvertsUpToTheFirstInvalidPartOrCharacterBeyondLatin1) {
    const TLatin1FromUtf8 whole = Latin1FromUtf8("Caf\xC3\xA9 \xC3\xBF");
    EXPECT_EQ(whole.Latin1, "Caf\xE9 \xFF");
    EXPECT_EQ(whole.StopAt, std::string_view::npos);

    // D0 9F holds the bits 10000 and 011111, which make U+041F, beyond Latin-1's last U+00FF.
    // StopAt is the byte offset in the UTF-8 input, and the "c" behind it is not converted. That
    // letter is written \x63 because a plain c would be read as another digit of the hex escape.
    const TLatin1FromUtf8 beyond = Latin1FromUtf8("ab\xD0\x9F\x63");
    EXPECT_EQ(beyond.Latin1, "ab");
    EXPECT_EQ(beyond.StopAt, 2u);
    EXPECT_TRUE(beyond.Stop.Valid);
    EXPECT_EQ(beyond.Stop.CodePoint, U'\x41F');
    EXPECT_EQ(beyond.Stop.Length, 2u);

    const TLatin1FromUtf8 invalid = Latin1FromUtf8("Ro\xC0\x80\x63k");
    EXPECT_EQ(invalid.Latin1, "Ro");
    EXPECT_EQ(invalid.StopAt, 2u);
    EXPECT_FALSE(invalid.Stop.Valid);
}

}  // namespace

}  // namespace orvanta
