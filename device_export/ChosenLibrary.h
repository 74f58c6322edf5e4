#pragma once
// The library as the export of a choice sees it: only the chosen songs and
// the names they carry. The index files keep their statements' texts
// unchanged ("SELECT * FROM Songs ORDER BY Name" and the rest); on the pass's
// own connection, temporary tables of the same names, columns and indexes
// hold the chosen rows, and SQLite finds a temporary table before the
// library's own of that name. So the five files of a choice are, byte for
// byte, what the export of a library holding only those songs writes, and the
// library file is never written.

#include <cstdint>
#include <vector>

namespace orvanta {

class TSqliteDatabase;

// From now on, Database's statements on Songs, Genre, Artist and Album read
// only the songs Ids and the names they link to.
void ShowOnlySongs(TSqliteDatabase& Database, const std::vector<std::int64_t>& Ids);

// Undoes ShowOnlySongs: the statements read the library's own tables again.
void ShowAllSongs(TSqliteDatabase& Database) noexcept;

// ShowOnlySongs for as long as the object lives.
class TChosenSongsShown {
public:
    TChosenSongsShown(TSqliteDatabase& Database, const std::vector<std::int64_t>& Ids) : FDatabase(Database) {
        ShowOnlySongs(Database, Ids);
    }
    ~TChosenSongsShown() { ShowAllSongs(FDatabase); }
    TChosenSongsShown(const TChosenSongsShown&) = delete;
    TChosenSongsShown& operator=(const TChosenSongsShown&) = delete;

private:
    TSqliteDatabase& FDatabase;
};

}  // namespace orvanta
