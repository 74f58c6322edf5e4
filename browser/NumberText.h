#pragma once
// Numbers read out of the song list's texts: a whole number as the Length
// column's parts hold it, and the number that a Track text begins with.

#include <cstdint>
#include <string_view>

namespace orvanta {

// Reads Text as a 32-bit integer: leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits after "$", "x" or "0x". Anything else,
// the empty text and a value out of range make it no number (false).
bool TextToInteger(std::string_view Text, std::int32_t& Value);

// The integer value of Text, or Default when it is no number.
std::int32_t TextToIntegerDef(std::string_view Text, std::int32_t Default);

// The number that a Track text begins with, as the device export reads it:
// leading blanks, an optional sign, then decimal digits, whatever follows
// ("3/12" gives 3, "07" 7). False when no digit comes first (the empty text,
// "A1"); a value beyond 32 bits stops at its limit.
bool LeadingTrackNumber(std::string_view Text, std::int64_t& Number);

}  // namespace orvanta
