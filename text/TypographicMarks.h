#pragma once
// Marks beyond Latin-1 that have a plain form of their own: spaces, invisible
// characters, quotation marks, dashes, the ellipsis, and the punctuation of
// Chinese and Japanese texts.

#include <optional>
#include <string_view>

namespace orvanta {

// The plain form of a mark (empty for one that is dropped), or nothing when
// the code point is not one of them.
std::optional<std::string_view> PlainMark(char32_t CodePoint);

}  // namespace orvanta
