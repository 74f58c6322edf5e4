#pragma once
// Library contents written straight into a sandbox's Database.db, for tests
// whose subject is what the program reads back or exports.

#include <string>

#include "database/StatementText.h"
#include "support/CliProcess.h"

namespace orvanta {

// Creates the sandbox's Database.db with its tables.
void CreateLibrary(const TCliSandbox& Sandbox);
// Runs one statement on the sandbox's library.
void RunSql(const TCliSandbox& Sandbox, const TStatementText& SQL);
// Adds a song whose album, artist and genre are given by name (rows are made
// as needed), stored as the import would store it, and whose file in Folder
// holds Content. Returns the file's path.
std::string AddSongRow(const TCliSandbox& Sandbox, const std::string& Title, const std::string& Album,
                       const std::string& Artist, const std::string& Genre, const std::string& FileName,
                       const std::string& Folder, const std::string& Content = "song bytes");

}  // namespace orvanta
