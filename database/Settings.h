#pragma once
// The library's own settings, such as the MP3 quality of converted songs: a
// name and a text each, kept in a table of their own (Settings) so that both
// programs see them and the four tables keep exactly their columns. The
// table is made at the first write.

#include <optional>
#include <string>

namespace orvanta {

class TSqliteDatabase;

// The setting Name, or nothing when the library does not keep it.
std::optional<std::string> ReadSetting(TSqliteDatabase& Database, const std::string& Name);

// Keeps Value as the setting Name, in place of what it held.
void WriteSetting(TSqliteDatabase& Database, const std::string& Name, const std::string& Value);

}  // namespace orvanta
