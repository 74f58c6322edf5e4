#pragma once
// How the library database comes into being: its four tables and their
// indexes.

#include <string>

class TSqliteDatabase;

// Creates the four tables and their indexes on Database.
void CreateLibrarySchema(TSqliteDatabase& Database);

// Creates the library database at Path with its four tables when no file
// exists there. An existing file is left exactly as it is, even one without
// its tables: the first statement on it then reports the missing table.
void EnsureLibraryDatabase(const std::string& Path);
