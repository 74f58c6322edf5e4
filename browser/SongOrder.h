#pragma once
// The orders of the song list's columns when the user sorts by one of them:
// texts byte by byte without regard to ASCII case, Track by its leading
// number, Length as minutes and seconds.

#include <string_view>

namespace orvanta {

// The default text comparison: byte by byte, small ASCII letters taken as
// capitals, bytes from 128 up never folded; a text comes before every longer
// text that begins with it.
int CompareSortTexts(std::string_view A, std::string_view B);

// The song list's own answer for column ColIndex (see TSongListColumn); other
// columns are left to the default comparison (Handled stays false).
// Track: by the leading number; texts without one come after all that have
// one, among themselves in the default text order. Length: by minutes, then
// seconds.
void CompareSongColumns(int ColIndex, std::string_view Str1, std::string_view Str2, int& Res, bool& Handled);

}  // namespace orvanta
