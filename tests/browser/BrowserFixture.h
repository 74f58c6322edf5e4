#pragma once
// A temporary library, the four lists of the main window held in memory, and
// a browser that fills them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/LibraryBrowser.h"
#include "browser/MemoryListView.h"
#include "database/SqlText.h"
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
    // Runs statements against the temporary library.
    void Run(const std::string& sql) {
        TSqliteDatabase db(library.DatabasePath());
        db.RunStatement(sql);
    }

    // Inserts a name row; the first of each table gets id 1, the next 2, ...
    void AddName(const std::string& table, const std::string& name) {
        Run("INSERT INTO " + table + " VALUES (Null, " + SqlLiteral(name) + ")");
    }

    // Inserts a song; track is SQL text (a literal, a number or NULL).
    void AddSong(int album, int artist, int genre, const std::string& track, const std::string& length,
                 const std::string& title) {
        Run("INSERT INTO Songs VALUES (Null, " + std::to_string(album) + ", " + std::to_string(artist) + ", " +
            std::to_string(genre) + ", " + track + ", " + length + ", " + SqlLiteral(title) + ", 'f.mp3', '/m/')");
    }

    TempLibrary library;
    TMemoryListView songList;
    TMemoryListView genreList;
    TMemoryListView artistList;
    TMemoryListView albumList;
    TLibraryBrowser browser{library.Library(), songList, genreList, artistList, albumList};
};

}  // namespace orvanta
