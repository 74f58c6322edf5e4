#include "database/NameRows.h"

#include "database/SqlText.h"
#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"

namespace orvanta {

namespace {

std::string TableName(TNameTable Table) { return std::string(NameTableName(Table)); }

}  // namespace

std::string NameLookupStatement(TNameTable Table, const std::string& Name) {
    return "SELECT id FROM " + TableName(Table) + " WHERE Name = " + SqlLiteral(Name);
}

std::int32_t FindNameId(TSqliteDatabase& Database, TNameTable Table, const std::string& Name) {
    // No matching row reads as 0 at the cursor's end.
    const auto found = Database.OpenQuery(NameLookupStatement(Table, Name));
    return static_cast<std::int32_t>(found->ColumnInteger(0));
}

struct TNameRowWriter::TTableStatements {
    TTableStatements(TSqliteDatabase& Database, TNameTable Table)
        : Lookup(Database, "SELECT id FROM " + TableName(Table) + " WHERE Name = ?"),
          Insert(Database, "INSERT INTO " + TableName(Table) + " VALUES (Null, ?)") {}
    TSqliteStatement Lookup;
    TSqliteStatement Insert;
};

TNameRowWriter::TNameRowWriter(TSqliteDatabase& Database) {
    for (const TNameTable table : {TNameTable::Album, TNameTable::Artist, TNameTable::Genre})
        FTables[static_cast<std::size_t>(table)] = std::make_unique<TTableStatements>(Database, table);
}

TNameRowWriter::~TNameRowWriter() = default;

std::int32_t TNameRowWriter::FindOrInsert(TNameTable Table, const std::string& Name) {
    TTableStatements& statements = *FTables[static_cast<std::size_t>(Table)];
    if (const auto id = statements.Lookup.QueryInteger({Name})) return static_cast<std::int32_t>(*id);
    statements.Insert.Run({Name});
    return static_cast<std::int32_t>(statements.Lookup.QueryInteger({Name}).value_or(0));
}

std::int32_t FindOrInsertName(TSqliteDatabase& Database, TNameTable Table, const std::string& Name) {
    return TNameRowWriter(Database).FindOrInsert(Table, Name);
}

}  // namespace orvanta
