#pragma once
// Where the library database lives, and how it comes into being.

#include <string>

// The folder of the running program's file, ending in "/".
std::string ProgramFolder();

// ProgramFolder() followed by "Database.db", computed afresh on every call.
std::string LibraryDatabasePath();

// Creates Database.db with its four tables when no file exists at
// LibraryDatabasePath(). An existing file is left exactly as it is, even one
// without its tables: the first statement on it then reports the missing table.
void EnsureLibraryDatabase();

// Creates the four tables and their indexes in the database file at Path.
void CreateLibrarySchema(const std::string& Path);

// Points ProgramFolder() at another folder for as long as the object lives.
// Tests use it to give every user of the database a temporary library; the
// program itself never does.
class TProgramFolderOverride {
public:
    explicit TProgramFolderOverride(std::string Folder);
    ~TProgramFolderOverride();
    TProgramFolderOverride(const TProgramFolderOverride&) = delete;
    TProgramFolderOverride& operator=(const TProgramFolderOverride&) = delete;

private:
    std::string FPrevious;
};
