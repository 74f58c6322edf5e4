/*
 * Prepares a sandbox's library directly through the database code, without running the program.
 * The tables must exist before rows are added, so CreateLibrary comes first, then AddSongRow or
 * RunSql.
 */
#include "CliLibrary.h"

#include "database/LibrarySchema.h"
#include "database/sqlite3dll.h"
#include "support/SongRows.h"

namespace orvanta {

void CreateLibrary(const TCliSandbox& Sandbox) { EnsureLibraryDatabase(Sandbox.DatabasePath().string()); }

void RunSql(const TCliSandbox& Sandbox, const TStatementText& SQL) {
    TSqliteDatabase database(Sandbox.DatabasePath().string());
    database.RunStatement(SQL);
}

std::string AddSongRow(const TCliSandbox& Sandbox, const std::string& Title, const std::string& Album,
                       const std::string& Artist, const std::string& Genre, const std::string& FileName,
                       const std::string& Folder, const std::string& Content) {
    const std::filesystem::path folder = Sandbox.Folder(Folder);
    WriteFile(folder / FileName, Content);
    // Each song gets track "1" and a length of 61 seconds, which tests see as 1:01. The folder is
    // stored with a closing slash.
    InsertSongs(Sandbox.DatabasePath().string(),
                {{Title, "1", Album, Artist, Genre, 61, FileName, folder.string() + "/"}});
    return (folder / FileName).string();
}

}  // namespace orvanta
