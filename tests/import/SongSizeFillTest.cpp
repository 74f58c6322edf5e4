#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "database/PlayerChoice.h"
#include "database/SongSizes.h"
#include "database/sqlite3dll.h"
#include "import/SongSizeFill.h"
#include "support/SongRows.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

// Songs imported before the library kept sizes: each found file gets its size
// once; a size kept already stays, and a missing file stays without one.
TEST(SongSizeFillTest, GivesEachFoundSongWithoutASizeItsFilesSize) {
    TempLibrary library;
    TempDir music;
    std::ofstream(music.Folder() + "a.mp3") << std::string(10, 'a');
    std::ofstream(music.Folder() + "b.mp3") << std::string(2000, 'b');
    InsertSongs(library.DatabasePath(), {{"A", "1", "X", "Y", "Z", 1, "a.mp3", music.Folder()},
                                         {"B", "1", "X", "Y", "Z", 1, "b.mp3", music.Folder()},
                                         {"C", "1", "X", "Y", "Z", 1, "gone.mp3", music.Folder()}});
    TSqliteDatabase database(library.DatabasePath());
    WriteSongSize(database, 2, 5);

    EXPECT_EQ(FillMissingSongSizes(database), 1);
    const TPlayerTotals totals = PlayerTotals(database);
    EXPECT_EQ(totals.Bytes, 15u);
    EXPECT_EQ(totals.WithoutSize, 1);
    EXPECT_EQ(FillMissingSongSizes(database), 0);
}

}  // namespace

}  // namespace orvanta
