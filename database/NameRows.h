#pragma once
// The rows of the name tables (Album, Artist, Genre), looked up by name with
// SQL equality (case counts). Ids are held in 32 bits, as everywhere else.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "database/SongColumns.h"
#include "database/StatementText.h"

namespace orvanta {

class TSqliteDatabase;
class TSqliteStatement;

// "SELECT id FROM <Table> WHERE Name = ?", the name bound to the "?".
TStatementText NameLookupStatement(TNameTable Table);

// The id of Table's row whose Name equals Name, or 0, which no row has, when
// there is none.
std::int32_t FindNameId(TSqliteDatabase& Database, TNameTable Table, const std::string& Name);

// Finds the rows by name and inserts those that are missing, through
// statements prepared once on one connection, for an import of many songs.
class TNameRowWriter {
public:
    // Database must outlive the writer.
    explicit TNameRowWriter(TSqliteDatabase& Database);
    ~TNameRowWriter();

    // The id of Table's row named Name, inserting the row first when there is
    // none; the new id is read back by looking the row up again.
    std::int32_t FindOrInsert(TNameTable Table, const std::string& Name);

private:
    struct TTableStatements;
    std::array<std::unique_ptr<TTableStatements>, 3> FTables;
};

// One FindOrInsert on Database.
std::int32_t FindOrInsertName(TSqliteDatabase& Database, TNameTable Table, const std::string& Name);

}  // namespace orvanta
