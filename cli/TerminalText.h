#pragma once
// Everything the terminal program prints from a tag, the library or the file
// system passes here: control characters are written as escapes (\t, \n,
// \r, \\ and \xNN), so that a text can neither drive the terminal (clear the
// screen, set its title) nor break a line or a tab-separated row.

#include <string>
#include <string_view>

namespace orvanta {

// A text of the library or a tag (Latin-1) as UTF-8, its control characters
// escaped; the C1 controls 80-9F too, which a terminal may take for commands.
std::string TagTextForTerminal(std::string_view Latin1);
// The same text appended to Out.
void AppendTagTextForTerminal(std::string& Out, std::string_view Latin1);

// A tag's own text (UTF-8) with the same escapes: the control characters,
// C1 ones included, and the backslash; a byte that is no part of a character
// as \xNN too.
std::string UnicodeTagTextForTerminal(std::string_view Utf8);

// A file name or path as the file system gives it, its control characters
// (00-1F, 7F) and backslashes escaped: the rule by which messages quote
// names too (EscapedText).
std::string FileNameForTerminal(std::string_view Bytes);

// A message, whose names and quoted texts were escaped when it was made: its
// own control characters escaped but for the line ends and tabs that lay it
// out.
std::string MessageForTerminal(std::string_view Message);

}  // namespace orvanta
