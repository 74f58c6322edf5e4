/*
 * Reads and writes named texts in the Settings table, which the first write creates and a read
 * does without.
 */
#include "database/Settings.h"

#include "database/SongSizes.h"
#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"

namespace orvanta {

std::optional<std::string> ReadSetting(TSqliteDatabase& Database, const std::string& Name) {
    // Tested first because preparing a SELECT on a missing table is an error.
    if (!HasTable(Database, "Settings")) return std::nullopt;
    return TSqliteStatement(Database, "SELECT Value FROM Settings WHERE Name = ?").QueryText({Name});
}

// Name is the primary key, which is what makes INSERT OR REPLACE overwrite the old value.
void WriteSetting(TSqliteDatabase& Database, const std::string& Name, const std::string& Value) {
    Database.RunStatement("CREATE TABLE IF NOT EXISTS Settings (Name TEXT PRIMARY KEY, Value TEXT NOT NULL)");
    TSqliteStatement(Database, "INSERT OR REPLACE INTO Settings (Name, Value) VALUES (?, ?)").Run({Name, Value});
}

}  // namespace orvanta
