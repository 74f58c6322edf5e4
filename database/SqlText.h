#pragma once
// How texts enter SQL statements: only as quoted literals.

#include <string>
#include <string_view>

namespace orvanta {

// Text with every single quote doubled; all other characters unchanged.
std::string EscapeChar(std::string_view Text);

// A single quote, EscapeChar(Text), a single quote.
std::string SqlLiteral(std::string_view Text);

}  // namespace orvanta
