/*
 * Turns names into row ids in the name tables, by one exact-match SELECT that the single lookup
 * and the writer both use. The writer keeps a lookup and an insert prepared for each table, so
 * that a long import does not prepare them again for each song; the one-off call builds a whole
 * writer and drops it.
 */
#include "database/NameRows.h"

#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"

namespace orvanta {

TStatementText NameLookupStatement(TNameTable Table) {
    return "SELECT id FROM " + NameTableName(Table) + " WHERE Name = ?";
}

std::int32_t FindNameId(TSqliteDatabase& Database, TNameTable Table, const std::string& Name) {
    TSqliteStatement lookup(Database, NameLookupStatement(Table));
    return static_cast<std::int32_t>(lookup.QueryInteger({Name}).value_or(0));
}

struct TNameRowWriter::TTableStatements {
    TTableStatements(TSqliteDatabase& Database, TNameTable Table)
        : Lookup(Database, NameLookupStatement(Table)),
          Insert(Database, "INSERT INTO " + NameTableName(Table) + " VALUES (Null, ?)") {}
    TSqliteStatement Lookup;
    TSqliteStatement Insert;
};

TNameRowWriter::TNameRowWriter(TSqliteDatabase& Database) {
    // The enum's value is the place in FTables, here and in FindOrInsert, so these three values
    // must stay within 0 to 2.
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
