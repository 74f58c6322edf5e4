/*
 * Deletes rows of Songs by id, and finds rows by full path or by the absence of a regular file at
 * that path. Both searches go through SongsWhere, which walks the whole table and keeps what a
 * predicate accepts. The overloads that take a library's location open a connection, forward to
 * those that take a database and close it on return. A removal deletes the songs, then the name
 * rows left unused, and commits last.
 */
#include "database/SongRemoval.h"

#include <sys/stat.h>

#include <unordered_set>

#include "database/LibraryFailure.h"
#include "database/PlayerChoice.h"
#include "database/SongColumns.h"
#include "database/SqliteStatement.h"
#include "database/Transaction.h"
#include "database/sqlite3dll.h"

namespace orvanta {

namespace {

// stat follows links, so a link to a regular file counts. Any failure of the call, such as a
// folder that may not be searched, gives false just as an absent file does.
bool IsRegularFile(const std::string& Path) {
    struct stat status {};
    return ::stat(Path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Every song, by id, with its path; Keep decides which are returned.
template <typename Keep>
std::vector<TSongPath> SongsWhere(TSqliteDatabase& Database, Keep&& Wanted) {
    std::vector<TSongPath> songs;
    const auto rows = Database.OpenQuery("SELECT id, Directory, FileName FROM Songs ORDER BY id");
    for (; !rows->AtEnd(); rows->NextRow()) {
        // Directory ends in "/", so the two join as they are: "/m/" and "a.mp3" give "/m/a.mp3".
        TSongPath song{rows->ColumnInteger(0), rows->ColumnText(1) + rows->ColumnText(2)};
        if (Wanted(song)) songs.push_back(std::move(song));
    }
    return songs;
}

}  // namespace

int RemoveSongs(TSqliteDatabase& Database, const std::vector<std::int64_t>& Ids) {
    TTransaction transaction(Database);
    TSqliteStatement remove(Database, "DELETE FROM Songs WHERE id = ?");
    TSqliteStatement count(Database, "SELECT changes()");
    int removed = 0;
    for (const std::int64_t id : Ids) {
        remove.Run({id});
        // changes() tells of the latest completed DELETE, INSERT or UPDATE only, so it is read
        // after each one. An unknown or repeated id adds 0: ids 7, 7, 9 with no song 9 return 1.
        removed += static_cast<int>(count.QueryInteger({}).value_or(0));
    }
    // After the deletes, since a name row is unused only once its last song is gone.
    RemoveUnusedNames(Database);
    transaction.Commit();
    return removed;
}

std::vector<TSongPath> SongsAtPaths(TSqliteDatabase& Database, const std::vector<std::string>& Paths) {
    const std::unordered_set<std::string> wanted(Paths.begin(), Paths.end());
    return SongsWhere(Database, [&](const TSongPath& song) { return wanted.count(song.Path) != 0; });
}

std::vector<TSongPath> MissingSongs(TSqliteDatabase& Database) {
    return SongsWhere(Database, [](const TSongPath& song) { return !IsRegularFile(song.Path); });
}

int RemoveSongs(const TLibraryLocation& Library, const std::vector<std::int64_t>& Ids) {
    try {
        TSqliteDatabase database(Library.DatabasePath());
        return RemoveSongs(database, Ids);
    } catch (const ELibraryFailure& failure) {
        // One transaction for them all: none of them went.
        throw failure.StoppedJob({TLibraryJob::Removal, 0, Ids.size(), Ids.size()});
    }
}

std::vector<TSongPath> SongsAtPaths(const TLibraryLocation& Library, const std::vector<std::string>& Paths) {
    TSqliteDatabase database(Library.DatabasePath());
    return SongsAtPaths(database, Paths);
}

std::vector<TSongPath> MissingSongs(const TLibraryLocation& Library) {
    TSqliteDatabase database(Library.DatabasePath());
    return MissingSongs(database);
}

void RemoveUnusedNames(TSqliteDatabase& Database) {
    for (const TNameTable table : {TNameTable::Album, TNameTable::Artist, TNameTable::Genre}) {
        const TStatementText name = NameTableName(table);
        // NOT IN is never true against a list that holds a NULL, so without the inner condition
        // one song with no album would keep every unused Album row.
        Database.RunStatement("DELETE FROM " + name + " WHERE id NOT IN (SELECT " + name + " FROM Songs WHERE " + name +
                              " IS NOT NULL)");
    }
    // What the library no longer holds is no longer chosen either.
    ForgetRemovedFromChoice(Database);
}

}  // namespace orvanta
