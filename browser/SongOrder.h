#pragma once
// The orders of the song list's columns when the user sorts by one of them:
// texts byte by byte without regard to ASCII case, Track as an integer, Length
// as minutes and seconds.

#include <cstdint>
#include <string_view>

// The default text comparison: byte by byte, small ASCII letters taken as
// capitals, bytes from 128 up never folded; a text comes before every longer
// text that begins with it.
int CompareSortTexts(std::string_view A, std::string_view B);

// Reads Text as a 32-bit integer: leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits after "$", "x" or "0x". Anything else,
// the empty text and a value out of range make it no number (false).
bool TextToInteger(std::string_view Text, std::int32_t& Value);

// The integer value of Text, or Default when it is no number.
std::int32_t TextToIntegerDef(std::string_view Text, std::int32_t Default);

// The song list's own answer for column ColIndex (Track and Length, see
// TSongListColumn); other columns are left to the default comparison
// (Handled stays false).
void CompareSongColumns(int ColIndex, std::string_view Str1, std::string_view Str2, int& Res, bool& Handled);
