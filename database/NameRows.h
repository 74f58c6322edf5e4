#pragma once
// The rows of the name tables (Album, Artist, Genre), looked up by name.

#include <cstdint>
#include <string>

#include "database/SongColumns.h"

class TSqliteDatabase;

// The statement that selects the id of Table's row whose Name equals Name,
// Name written as a quoted literal: "SELECT id FROM <Table> WHERE Name = '...'".
std::string NameLookupStatement(TNameTable Table, const std::string& Name);

// The id of Table's row whose Name equals Name (SQL equality: case counts),
// or 0, which no row has, when there is none. Ids are held in 32 bits.
std::int32_t FindNameId(TSqliteDatabase& Database, TNameTable Table, const std::string& Name);

// The same, inserting the row first when there is none; the id is read back
// by looking the row up again.
std::int32_t FindOrInsertName(TSqliteDatabase& Database, TNameTable Table, const std::string& Name);
