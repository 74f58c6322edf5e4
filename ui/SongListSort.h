#pragma once
// The song list's own comparisons: Track as an integer, Length as minutes
// and seconds.

#include <cstdint>
#include <string_view>

// Reads Text as a 32-bit integer: leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits after "$", "x" or "0x". Anything else,
// the empty text and a value out of range make it no number (false).
bool TextToInteger(std::string_view Text, std::int32_t& Value);

// The integer value of Text, or Default when it is no number.
std::int32_t TextToIntegerDef(std::string_view Text, std::int32_t Default);

// The song list's OnCustomSort answer for column ColIndex (Track 1, Length 5);
// other columns are left to the default comparison (Handled stays false).
void CompareSongColumns(int ColIndex, std::string_view Str1, std::string_view Str2, int& Res, bool& Handled);
