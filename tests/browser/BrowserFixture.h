#pragma once
// A temporary library, the four lists of the main window held in memory, and
// a browser that fills them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/LibraryBrowser.h"
#include "browser/MemoryListView.h"
#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"
#include "support/TempDir.h"

namespace orvanta {

// Every cell of a song row: caption first.
inline std::vector<std::string> Cells(const TMemoryListRow& row) {
    std::vector<std::string> cells{row.Caption()};
    cells.insert(cells.end(), row.SubItems().begin(), row.SubItems().end());
    return cells;
}

class BrowserTest : public ::testing::Test {
protected:
    // Runs a statement against the temporary library, values bound to its
    // placeholders.
    void Run(const TStatementText& sql, std::initializer_list<TSqlValue> values = {}) {
        TSqliteDatabase db(library.DatabasePath());
        TSqliteStatement(db, sql).Run(values);
    }

    // Inserts a name row; the first of each table gets id 1, the next 2, ...
    void AddName(const TStatementText& table, const std::string& name) {
        Run("INSERT INTO " + table + " VALUES (Null, ?)", {name});
    }

    // Inserts a song; track and length as the columns take them (a text that
    // is a whole number is stored as one), {} for NULL.
    void AddSong(int album, int artist, int genre, const TSqlValue& track, const TSqlValue& length,
                 const std::string& title) {
        Run("INSERT INTO Songs VALUES (Null, ?, ?, ?, ?, ?, ?, 'f.mp3', '/m/')",
            {std::int64_t{album}, std::int64_t{artist}, std::int64_t{genre}, track, length, title});
    }

    TempLibrary library;
    TMemoryListView songList;
    TMemoryListView genreList;
    TMemoryListView artistList;
    TMemoryListView albumList;
    TLibraryBrowser browser{library.Library(), songList, genreList, artistList, albumList};
};

}  // namespace orvanta
