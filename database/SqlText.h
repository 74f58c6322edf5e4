#pragma once
// Texts written as SQL literals, for the one place that needs them: error
// messages that show a statement with its values written in (TSqliteStatement).
// A statement itself never holds a value; values are bound (StatementText.h).

#include <initializer_list>
#include <string>
#include <string_view>

#include "database/StatementText.h"

namespace orvanta {

// Text with every single quote doubled; all other characters unchanged.
std::string EscapeChar(std::string_view Text);

// A single quote, EscapeChar(Text), a single quote.
std::string SqlLiteral(std::string_view Text);

// SQL with Values written in place of its "?" placeholders, in order: a text
// as SqlLiteral gives it, an integer in decimal, NULL. Placeholders beyond
// the values stay.
std::string StatementWithValues(std::string_view SQL, std::initializer_list<TSqlValue> Values);

}  // namespace orvanta
