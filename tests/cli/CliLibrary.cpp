#include "CliLibrary.h"

#include "library/LibraryDatabase.h"
#include "library/SqlText.h"
#include "library/sqlite3dll.h"

namespace {

long long NameId(TSqliteDatabase& database, const std::string& table, const std::string& name) {
    const std::string lookup = "SELECT id FROM " + table + " WHERE Name = " + SqlLiteral(name);
    if (database.OpenQuery(lookup)->AtEnd()) {
        database.RunStatement("INSERT INTO " + table + " VALUES (NULL, " + SqlLiteral(name) + ")");
    }
    return database.OpenQuery(lookup)->ColumnInteger(0);
}

}  // namespace

void CreateLibrary(const TCliSandbox& Sandbox) { CreateLibrarySchema(Sandbox.DatabasePath().string()); }

void RunSql(const TCliSandbox& Sandbox, const std::string& SQL) {
    TSqliteDatabase database(Sandbox.DatabasePath().string());
    database.RunStatement(SQL);
}

std::string AddSongRow(const TCliSandbox& Sandbox, const std::string& Title, const std::string& Album,
                       const std::string& Artist, const std::string& Genre, const std::string& FileName,
                       const std::string& Folder, const std::string& Content) {
    const std::filesystem::path folder = Sandbox.Folder(Folder);
    WriteFile(folder / FileName, Content);
    TSqliteDatabase database(Sandbox.DatabasePath().string());
    const long long album = NameId(database, "Album", Album);
    const long long artist = NameId(database, "Artist", Artist);
    const long long genre = NameId(database, "Genre", Genre);
    database.RunStatement("INSERT INTO Songs VALUES (NULL, " + std::to_string(album) + ", " + std::to_string(artist) +
                          ", " + std::to_string(genre) + ", '1', 61, " + SqlLiteral(Title) + ", " +
                          SqlLiteral(FileName) + ", " + SqlLiteral(folder.string() + "/") + ")");
    return (folder / FileName).string();
}
