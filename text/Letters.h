#pragma once
// Unicode's letter test, for guesses about a text's encoding (the byte order
// of UTF-16 without a byte-order mark, say).

namespace orvanta {

// Whether the code point is a letter (ICU's u_isalpha: Unicode's general
// categories Lu, Ll, Lt, Lm and Lo).
bool IsLetter(char32_t CodePoint);

}  // namespace orvanta
