#pragma once
// The orders of the song list's columns when the user sorts by one of them:
// texts byte by byte without regard to ASCII case, Track by its leading
// number, Length as minutes and seconds.

#include <cstdint>
#include <string_view>

namespace orvanta {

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

// The number that a Track text begins with, as the device export reads it:
// leading blanks, an optional sign, then decimal digits, whatever follows
// ("3/12" gives 3, "07" 7). False when no digit comes first (the empty text,
// "A1"); a value beyond 32 bits stops at its limit.
bool LeadingTrackNumber(std::string_view Text, std::int64_t& Number);

// The song list's own answer for column ColIndex (see TSongListColumn); other
// columns are left to the default comparison (Handled stays false).
// Track: by the leading number; texts without one come after all that have
// one, among themselves in the default text order. Length: by minutes, then
// seconds.
void CompareSongColumns(int ColIndex, std::string_view Str1, std::string_view Str2, int& Res, bool& Handled);

}  // namespace orvanta
