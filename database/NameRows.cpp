#include "database/NameRows.h"

#include "database/SqlText.h"
#include "database/sqlite3dll.h"

std::string NameLookupStatement(TNameTable Table, const std::string& Name) {
    return "SELECT id FROM " + std::string(NameTableName(Table)) + " WHERE Name = " + SqlLiteral(Name);
}

std::int32_t FindNameId(TSqliteDatabase& Database, TNameTable Table, const std::string& Name) {
    // No matching row reads as 0 at the cursor's end.
    const auto found = Database.OpenQuery(NameLookupStatement(Table, Name));
    return static_cast<std::int32_t>(found->ColumnInteger(0));
}

std::int32_t FindOrInsertName(TSqliteDatabase& Database, TNameTable Table, const std::string& Name) {
    const std::string lookup = NameLookupStatement(Table, Name);
    const auto found = Database.OpenQuery(lookup);
    if (!found->AtEnd()) return static_cast<std::int32_t>(found->ColumnInteger(0));
    Database.RunStatement("INSERT INTO " + std::string(NameTableName(Table)) + " VALUES (Null, " + SqlLiteral(Name) +
                          ")");
    const auto inserted = Database.OpenQuery(lookup);
    return static_cast<std::int32_t>(inserted->ColumnInteger(0));
}
