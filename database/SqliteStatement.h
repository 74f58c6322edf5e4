#pragma once
// A statement prepared once and run many times on one connection, with values
// bound to its "?" placeholders: the way every value from a tag, a file name
// or the user reaches the library, whatever bytes it holds. Its error
// messages show the statement as it ran, every "?" replaced by its value (a
// text as a quoted literal, a number in decimal, NULL), so that they read as
// those of a statement with its values written in.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "database/sqlite3dll.h"

namespace orvanta {

class TSqliteStatement {
public:
    using TValue = TSqlValue;

    // Prepares nothing yet: the first run does, so that a statement on a
    // table that does not exist fails with the values it was run with.
    TSqliteStatement(TSqliteDatabase& Database, const TStatementText& SQL);

    TSqliteStatement(const TSqliteStatement&) = delete;
    TSqliteStatement& operator=(const TSqliteStatement&) = delete;

    // Runs the statement to its end with Values. Raises ESqliteException.
    void Run(std::initializer_list<TValue> Values);
    // Column 0 of the first row that the statement gives with Values, or
    // nothing when it gives none.
    std::optional<std::int64_t> QueryInteger(std::initializer_list<TValue> Values);
    // The same for a text column.
    std::optional<std::string> QueryText(std::initializer_list<TValue> Values);
    // Column 0 of every row that the statement gives with Values, in order.
    std::vector<std::int64_t> QueryIntegers(std::initializer_list<TValue> Values);
    // Every column of the first row, as texts (NULL as ""), or nothing.
    std::optional<std::vector<std::string>> QueryRowTexts(std::initializer_list<TValue> Values);

    // The text of the statement with Values in place of its placeholders.
    std::string Shown(std::initializer_list<TValue> Values) const;

private:
    // Prepares (once), resets and binds; returns the first step's code.
    int Start(std::initializer_list<TValue> Values);

    TSqliteDatabase& FDatabase;
    std::string FSQL;
    TSqliteStatementHandle FStatement;
};

}  // namespace orvanta
