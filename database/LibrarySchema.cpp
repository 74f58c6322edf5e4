#include "database/LibrarySchema.h"

#include <filesystem>
#include <system_error>

#include "database/SchemaText.h"
#include "database/sqlite3dll.h"

void CreateLibrarySchema(TSqliteDatabase& Database) { Database.Execute(kLibrarySchemaSql); }

void EnsureLibraryDatabase(const std::string& Path) {
    std::error_code error;
    if (std::filesystem::exists(Path, error) || error) return;
    TSqliteDatabase database(Path);
    CreateLibrarySchema(database);
}
