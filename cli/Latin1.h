#pragma once
// The library's texts are 8-bit Latin-1 bytes; the terminal speaks UTF-8.

#include <string>
#include <string_view>

#include "database/LibraryPath.h"
#include "database/SongColumns.h"

namespace orvanta {

class TSqliteDatabase;

// Every byte as the Unicode character of the same number, in UTF-8.
std::string Latin1ToUtf8(std::string_view Latin1);
// The same text appended to Utf8.
void AppendUtf8OfLatin1(std::string& Utf8, std::string_view Latin1);

// A name typed on the terminal as the library holds it: a name beyond
// Latin-1 in the Latin letters the library spells it with ("Кино" as
// "Kino"; read the Japanese way when it holds kana). Text that is not valid
// UTF-8 is returned unchanged: it can only match bytes stored as they are.
std::string Utf8ToLatin1(std::string_view Utf8);

// A name of Table typed on the terminal as the library holds it: the row
// whose songs' tags spell it so (their own text, beyond Latin-1), else its
// Latin-1 spelling (Utf8ToLatin1).
std::string LibraryNameOfTyped(const TLibraryLocation& Library, TNameTable Table, std::string_view Utf8);
std::string LibraryNameOfTyped(TSqliteDatabase& Database, TNameTable Table, std::string_view Utf8);

}  // namespace orvanta
