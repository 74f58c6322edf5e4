// The one order of names: the locale's collation with numbers by value, and
// the bytes' order for the C and POSIX locales.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "text/Collation.h"

namespace orvanta {

namespace {

using Names = std::vector<std::string>;

// Takes the names by value, so the shared list stays unsorted for the next locale.
Names SortedBy(const TCollation& collation, Names names) {
    std::sort(names.begin(), names.end(),
              [&](const std::string& a, const std::string& b) { return collation.Compare(a, b) < 0; });
    return names;
}

// Sorts by comparing the stored keys alone. Callers expect the same result as from SortedBy, which
// ties SortKey to Compare: a change to one must be matched in the other.
Names SortedByKeys(const TCollation& collation, Names names) {
    std::sort(names.begin(), names.end(),
              [&](const std::string& a, const std::string& b) { return collation.SortKey(a) < collation.SortKey(b); });
    return names;
}

// Latin-1: \xC9 and \xE9 are the capital and small "e" with an acute accent.
const Names kMixed = {"Zouk", "\xC9t\xE9", "Etude", "apple", "Genre 10", "Genre 9", "Rock", "rock", "B"};

TEST(Collation, ALanguagesLocalePutsAccentsBesideTheirLettersAndNumbersByValue) {
    // The locale may come with an encoding, without one, or with a modifier after "@"; none of
    // these may change the order.
    for (const char* locale : {"en_US.UTF-8", "de_DE", "fr_FR.UTF-8@euro"}) {
        const TCollation collation(locale);
        ASSERT_FALSE(collation.ByteOrder()) << locale;
        // "\xC9t\xE9" precedes "Etude" because the letters decide first, "e" before "u" in third
        // place, and the accent does not push it behind "Zouk". 9 precedes 10 by value, and small
        // "rock" comes before "Rock".
        const Names expected = {"apple", "B", "\xC9t\xE9", "Etude", "Genre 9", "Genre 10", "rock", "Rock", "Zouk"};
        EXPECT_EQ(SortedBy(collation, kMixed), expected) << locale;
        EXPECT_EQ(SortedByKeys(collation, kMixed), expected) << locale;
    }
}

TEST(Collation, TheCAndPosixLocalesOrderByTheBytes) {
    for (const char* locale : {"C", "POSIX", "C.UTF-8", ""}) {
        const TCollation collation(locale);
        EXPECT_TRUE(collation.ByteOrder()) << locale;
        // Capitals come before small letters, and "Genre 10" before "Genre 9" since "1" is less
        // than "9". The accented name is last only if bytes compare as unsigned: \xC9 is 201, but
        // negative as a signed char.
        const Names expected = {"B", "Etude", "Genre 10", "Genre 9", "Rock", "Zouk", "apple", "rock", "\xC9t\xE9"};
        EXPECT_EQ(SortedBy(collation, kMixed), expected) << locale;
        EXPECT_EQ(SortedByKeys(collation, kMixed), expected) << locale;
    }
}

TEST(Collation, OnlyEqualTextsCompareEqual) {
    const TCollation collation("en_US");
    EXPECT_EQ(collation.Compare("Rock", "Rock"), 0);
    EXPECT_NE(collation.Compare("Rock", "rock"), 0);
    // Texts that differ in what the collation ignores still have an order.
    const std::string zero("a\0b", 3);
    EXPECT_NE(collation.Compare("ab", zero), 0);
    // The sign of Compare must agree with the order of the keys even in such a tie.
    EXPECT_EQ(collation.Compare("ab", zero) < 0, collation.SortKey("ab") < collation.SortKey(zero));
}

// Gives a test an environment without locale variables and puts the old one back afterwards. The
// environment belongs to the whole process, so a leftover value would reach later tests.
class EnvironmentLocale : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
            const char* value = std::getenv(variable);
            // Copies the value before the variable is removed, since the pointer from getenv may
            // not outlive that. An unset variable is kept as nullopt, so that TearDown removes it
            // instead of setting it to an empty value.
            saved.emplace_back(variable, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(variable);
        }
    }
    void TearDown() override {
        for (const auto& [variable, value] : saved) {
            if (value)
                ::setenv(variable.c_str(), value->c_str(), 1);
            else
                ::unsetenv(variable.c_str());
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// Sets the variables from the weakest to the strongest and leaves the earlier ones in place, so
// each step proves that the new one overrides them. Current() must follow the environment at every
// call; a value kept from the first call would fail here.
TEST_F(EnvironmentLocale, LcAllThenLcCollateThenLang) {
    EXPECT_EQ(TCollation::EnvironmentLocale(), "C");
    EXPECT_TRUE(TCollation::Current().ByteOrder());
    ::setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(TCollation::EnvironmentLocale(), "de_DE.UTF-8");
    EXPECT_FALSE(TCollation::Current().ByteOrder());
    ::setenv("LC_COLLATE", "POSIX", 1);
    EXPECT_EQ(TCollation::EnvironmentLocale(), "POSIX");
    EXPECT_TRUE(TCollation::Current().ByteOrder());
    ::setenv("LC_ALL", "en_GB.UTF-8", 1);
    EXPECT_EQ(TCollation::EnvironmentLocale(), "en_GB.UTF-8");
    // By bytes \xE9 would sort after "f" (0x66), so this also shows that a language's collation is
    // in use again.
    EXPECT_LT(TCollation::Current().Compare("\xE9t\xE9", "f"), 0);
}

}  // namespace

}  // namespace orvanta
