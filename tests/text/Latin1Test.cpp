// Texts of Latin-1 alone stay byte for byte; what is not valid UTF-8 becomes
// "?"; the letter test of encoding guesses.

#include <gtest/gtest.h>

#include <string>

#include "text/Letters.h"
#include "text/Transliteration.h"

namespace orvanta {
namespace {

std::string Utf8(char32_t c) {
    std::string bytes;
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else {
        bytes += static_cast<char>(0xC0 | (c >> 6));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
    return bytes;
}

TEST(Latin1Text, EveryCharacterOfLatin1StaysByteForByte) {
    std::string unicode;
    std::string latin1;
    for (char32_t c = 1; c <= 0xFF; ++c) {
        unicode += Utf8(c);
        latin1 += static_cast<char>(c);
    }
    const TTransliteration transliteration;
    EXPECT_EQ(transliteration.LibraryText(unicode, false), latin1);
    EXPECT_EQ(transliteration.LibraryText(unicode, true), latin1);
    // Beside a character beyond Latin-1, the others still stay as they are.
    EXPECT_EQ(transliteration.LibraryText(unicode + "Ж", false), latin1 + "Zh");
    // The fast path keeps no copy of them.
    EXPECT_EQ(transliteration.CachedTexts(), 1U);
}

TEST(Latin1Text, InvalidUtf8BecomesQuestionMarks) {
    const TTransliteration transliteration;
    EXPECT_EQ(transliteration.LibraryText("a\xFF"
                                          "b",
                                          false),
              "a?b");
    EXPECT_EQ(transliteration.LibraryText("end\xE3\x81", false), "end?");
    EXPECT_EQ(transliteration.LibraryText("\xC3", false), "?");
    EXPECT_EQ(transliteration.LibraryText("\xC0\x80", false), "??");
}

TEST(Letters, AreUnicodesLetters) {
    EXPECT_TRUE(IsLetter(U'A'));
    EXPECT_TRUE(IsLetter(U'é'));
    EXPECT_TRUE(IsLetter(U'Ж'));
    EXPECT_TRUE(IsLetter(U'ひ'));
    EXPECT_TRUE(IsLetter(U'漢'));
    EXPECT_FALSE(IsLetter(U'1'));
    EXPECT_FALSE(IsLetter(U' '));
    EXPECT_FALSE(IsLetter(0x00A0));
    EXPECT_FALSE(IsLetter(U'–'));
    EXPECT_FALSE(IsLetter(0x110000));
}

}  // namespace
}  // namespace orvanta
