// The names of song rows by id: whether a table is looked up by id or read
// whole, each lookup gives the text of "Select Name From <table> Where id = ?".

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "browser/NameLookups.h"
#include "database/SqliteStatement.h"
#include "database/Transaction.h"
#include "database/sqlite3dll.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

class NameLookupsTest : public ::testing::Test {
protected:
    void AddAlbum(std::int64_t id, const TSqlValue& name) { insert.Run({id, name}); }

    // Every id asked for twice, so that some lookups come before the table is
    // read whole and some after, against the statement's own answer.
    void ExpectStatementsAnswers(const std::vector<std::int32_t>& ids) {
        TNameLookups lookups(database);
        TSqliteStatement by_id(database, "Select Name From Album Where id = ?");
        for (int round = 0; round < 2; ++round)
            for (const std::int32_t id : ids)
                EXPECT_EQ(lookups.AlbumName(id), by_id.QueryText({std::int64_t{id}}).value_or(std::string()))
                    << "id " << id << ", round " << round;
    }

    TempLibrary library;
    TSqliteDatabase database{library.DatabasePath()};
    TSqliteStatement insert{database, "INSERT INTO Album VALUES (?, ?)"};
};

TEST_F(NameLookupsTest, GapsNullsOddIdsAndZeroBytesAsTheStatementGivesThem) {
    for (std::int64_t id = 1; id <= 400; ++id)
        if (id % 7 != 0) AddAlbum(id, "Album " + std::to_string(id));
    AddAlbum(-5, "below zero");
    AddAlbum(0, "zero");
    AddAlbum(401, {});
    AddAlbum(402, std::string("zero\0byte", 9));
    AddAlbum(403, "");
    AddAlbum(std::int64_t{1} << 30, "far beyond the others");
    std::vector<std::int32_t> ids = {-5, -7, 0, 401, 402, 403, 404, 1 << 30, (1 << 30) + 1, 2147483647};
    for (std::int32_t id = 1; id <= 420; id += 3) ids.push_back(id);
    ExpectStatementsAnswers(ids);
}

TEST_F(NameLookupsTest, NamesPastTheBudgetAreLookedUpById) {
    // A little more than the budget in names of 64 KB: the last are not held.
    const auto names = static_cast<std::int64_t>(TNameLookups::WholeTableBytes / 65536 + 3);
    {
        TTransaction transaction(database);
        for (std::int64_t id = 1; id <= names; ++id)
            AddAlbum(id, std::string(65536 - 1, static_cast<char>('a' + id % 26)) + std::to_string(id % 10));
        transaction.Commit();
    }
    std::vector<std::int32_t> ids;
    for (std::int32_t id = 0; id <= static_cast<std::int32_t>(names) + 1; ++id) ids.push_back(id);
    ExpectStatementsAnswers(ids);
}

}  // namespace

}  // namespace orvanta
