/*
 * Writes values into a statement's text as SQL literals, doubling single quotes so that each
 * literal ends where its text does.
 */
#include "database/SqlText.h"

namespace orvanta {

std::string EscapeChar(std::string_view Text) {
    std::string result;
    result.reserve(Text.size());
    for (char c : Text) {
        if (c == '\'') result += '\'';
        result += c;
    }
    return result;
}

// O'Brien becomes 'O''Brien'.
std::string SqlLiteral(std::string_view Text) {
    std::string literal;
    literal.reserve(Text.size() + 2);
    literal += '\'';
    literal += EscapeChar(Text);
    literal += '\'';
    return literal;
}

std::string StatementWithValues(std::string_view SQL, std::initializer_list<TSqlValue> Values) {
    std::string shown;
    auto value = Values.begin();
    // Only the statement's own characters are scanned, so a "?" inside a value already written is
    // not taken for a placeholder. "a = ? AND b = ?" with the single value 7 gives "a = 7 AND b =
    // ?".
    for (const char c : SQL) {
        if (c != '?' || value == Values.end()) {
            shown += c;
            continue;
        }
        if (const auto* number = std::get_if<std::int64_t>(&*value))
            shown += std::to_string(*number);
        else if (const auto* text = std::get_if<std::string>(&*value))
            shown += SqlLiteral(*text);
        else
            shown += "NULL";
        ++value;
    }
    return shown;
}

}  // namespace orvanta
