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

std::string SqlLiteral(std::string_view Text) {
    std::string literal;
    literal.reserve(Text.size() + 2);
    literal += '\'';
    literal += EscapeChar(Text);
    literal += '\'';
    return literal;
}

}  // namespace orvanta
