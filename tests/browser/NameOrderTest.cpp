#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/NameOrder.h"
#include "support/Utf8Locale.h"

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

}  // namespace

}  // namespace orvanta
