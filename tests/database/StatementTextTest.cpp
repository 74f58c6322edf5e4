// The gate that keeps values out of statement texts: only constants make one.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "database/SongColumns.h"
#include "database/SqliteStatement.h"
#include "database/StatementText.h"
#include "database/sqlite3dll.h"

namespace orvanta {

namespace {

// A text known only at run time (a name from a tag, say) makes no statement,
// neither directly nor joined to one; the layer's entry points take nothing
// else. A literal passed where the text is not constant fails to compile
// too: the constructor is consteval.
static_assert(!std::is_constructible_v<TStatementText, std::string>);
static_assert(!std::is_constructible_v<TStatementText, std::string_view>);
static_assert(!std::is_constructible_v<TStatementText, const char*>);
static_assert(!std::is_invocable_v<decltype(&TSqliteDatabase::RunStatement), TSqliteDatabase&, std::string>);
static_assert(!std::is_invocable_v<decltype(&TSqliteDatabase::Execute), TSqliteDatabase&, std::string>);
static_assert(!std::is_constructible_v<TSqliteQueryResults, TSqliteDatabase&, std::string>);
static_assert(!std::is_constructible_v<TSqliteStatement, TSqliteDatabase&, std::string>);
template <typename Text>
concept JoinsWithStatementText = requires(TStatementText Statement, Text Value) {
    Statement + Value;
};
static_assert(!JoinsWithStatementText<std::string>);
static_assert(!JoinsWithStatementText<const char*>);

TEST(StatementTextTest, ConstantsJoinIntoOneText) {
    constexpr TStatementText kStart = "SELECT id FROM ";
    const TStatementText joined = kStart + NameTableName(TNameTable::Genre) + " WHERE Name = ?";
    EXPECT_EQ(joined.Text(), "SELECT id FROM Genre WHERE Name = ?");
    EXPECT_EQ(kStart.Text(), "SELECT id FROM ");
    // A literal with a zero byte inside keeps its whole length, so that the
    // connection can refuse it rather than run it cut short.
    EXPECT_EQ(TStatementText("a\0b").Text(), std::string_view("a\0b", 3));
}

}  // namespace

}  // namespace orvanta
