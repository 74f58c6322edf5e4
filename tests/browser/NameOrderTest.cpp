#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "browser/NameOrder.h"
#include "support/Utf8Locale.h"
#include "text/Collation.h"

namespace orvanta {

namespace {

using Names = std::vector<std::string>;

Names Sorted(Names names) {
    SortNames(names);
    return names;
}

TEST(NameOrderTest, SortsByTheLocaleAndKeepsEqualNamesTogether) {
    EXPECT_EQ(Sorted({"m", "z", "b", "m2", "a", "b"}), (Names{"a", "b", "b", "m", "m2", "z"}));
    EXPECT_EQ(Sorted({"All", "Rock", "Blues", "Acid"}), (Names{"Acid", "All", "Blues", "Rock"}));
}

TEST(NameOrderTest, LatinOneNamesSortAmongTheirLettersUnderAUtf8Locale) {
    Utf8Locale locale;
    ASSERT_TRUE(locale.Active()) << locale.Problem();
    // The library holds Latin-1 bytes: \xC9 is "E" with an acute accent, \xE9 its small letter.
    const Names sorted = Sorted({"Rock", "\xE9tude", "All", "\xC9lectro", "Zouk", "Acid"});
    EXPECT_EQ(sorted, (Names{"Acid", "All", "\xC9lectro", "\xE9tude", "Rock", "Zouk"}));
    // Case counts: names that differ only in case are both kept, in a fixed order.
    EXPECT_NE(CompareNames("rock", "Rock"), 0);
    EXPECT_EQ(CompareNames("Rock", "Rock"), 0);
}

// LC_ALL set to a locale while the object lives.
class CollationLocale {
public:
    explicit CollationLocale(const char* Name) {
        if (const char* value = std::getenv("LC_ALL")) previous_ = value;
        ::setenv("LC_ALL", Name, 1);
    }
    ~CollationLocale() {
        if (previous_)
            ::setenv("LC_ALL", previous_->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }
    CollationLocale(const CollationLocale&) = delete;
    CollationLocale& operator=(const CollationLocale&) = delete;

private:
    std::optional<std::string> previous_;
};

// Names whose keys agree far into them, or differ only at their ends, in
// their case or accents, in what the collation ignores, or in zero bytes.
Names AwkwardNames() {
    Names names = {"",
                   "a",
                   std::string("a\0", 2),
                   std::string("a\0b", 3),
                   "ab",
                   "a\x01"
                   "b",
                   "Rock",
                   "rock",
                   "R\xF6"
                   "ck",
                   "Rock",
                   "\xC9t\xE9",
                   "Etude",
                   "etude",
                   "Genre 9",
                   "Genre 10",
                   "Genre 09"};
    const std::string prefix = "The Very Long Name Shared By Many ";
    for (int i = 0; i < 300; ++i) {
        names.push_back(prefix + std::to_string((i * 37) % 101));
        names.push_back(prefix.substr(0, static_cast<std::size_t>(i % 40)));
        names.push_back(std::string(static_cast<std::size_t>(i % 30), 'x') + (i % 2 ? "X" : "x"));
    }
    return names;
}

TEST(NameOrderTest, TheOrderOfKeysIsTheOrderOfComparisons) {
    const Names names = AwkwardNames();
    TNamePool pool;
    for (const std::string& name : names) pool.Add(name);
    for (const char* locale : {"C", "en_US.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        const CollationLocale in_force(locale);
        std::vector<std::int32_t> expected(names.size());
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(), [&](std::int32_t a, std::int32_t b) {
            return CompareNames(names[static_cast<std::size_t>(a)], names[static_cast<std::size_t>(b)]) < 0;
        });
        EXPECT_EQ(OrderOfNames(names), expected);
        EXPECT_EQ(OrderOfNames(pool), expected);
    }
}

// A list long enough for its keys to be made on several threads.
TEST(NameOrderTest, ALongListIsOrderedAsAShortOneIs) {
    Names names;
    const Names awkward = AwkwardNames();
    for (int copy = 0; names.size() < 70000; ++copy)
        for (const std::string& name : awkward) names.push_back(name + std::to_string(copy % 97));
    for (const char* locale : {"C", "en_US.UTF-8"}) {
        SCOPED_TRACE(locale);
        const CollationLocale in_force(locale);
        const TCollation collation(locale);
        std::vector<std::string> keys;
        for (const std::string& name : names) keys.push_back(collation.SortKey(name));
        std::vector<std::int32_t> expected(names.size());
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(), [&](std::int32_t a, std::int32_t b) {
            return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
        });
        EXPECT_EQ(OrderOfNames(names), expected);
    }
}

}  // namespace

}  // namespace orvanta
