#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "database/SongRemoval.h"
#include "database/sqlite3dll.h"
#include "support/OddNames.h"
#include "support/SongRows.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

std::vector<std::string> Names(const std::string& DatabasePath, const std::string& Table) {
    std::vector<std::string> names;
    for (const auto& row : ReadNames(DatabasePath, Table)) names.push_back(row.Name);
    return names;
}

TEST(SongRemovalTest, RemovedSongsTakeTheNamesNoOtherSongUses) {
    TempLibrary library;
    TempDir music;
    WriteFile(music / "a.mp3", "a");
    WriteFile(music / "b.mp3", "b");
    InsertSongs(library.DatabasePath(), {{"A", "1", "Gold", "Abba", "Pop", 1, "a.mp3", music.Folder()},
                                         {"B", "2", "Gold", "Zappa", "Rock", 1, "b.mp3", music.Folder()},
                                         {"C", "3", "Lost", "Zappa", "Pop", 1, "c.mp3", music.Folder()},
                                         {"A again", "1", "Gold", "Abba", "Pop", 1, "a.mp3", music.Folder()}});
    TSqliteDatabase database(library.DatabasePath());

    // c.mp3 was never written to the folder, so C is the one row without a file.
    const auto missing = MissingSongs(database);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].Path, music.Folder() + "c.mp3");
    // A file imported twice is two songs at one path.
    EXPECT_EQ(SongsAtPaths(database, {music.Folder() + "a.mp3"}).size(), 2u);

    EXPECT_EQ(RemoveSongs(database, {missing[0].Id, 999}), 1);  // an id that is gone removes nothing
    // Only C used the album Lost. Its artist Zappa is still used by B, and its genre Pop by the
    // two rows for a.mp3.
    EXPECT_EQ(Names(library.DatabasePath(), "Album"), (std::vector<std::string>{"Gold"}));
    // With B gone nothing uses Zappa or Rock, while the two remaining rows keep Abba, Pop and
    // Gold.
    EXPECT_EQ(RemoveSongs(database, {SongsAtPaths(database, {music.Folder() + "b.mp3"})[0].Id}), 1);
    EXPECT_EQ(Names(library.DatabasePath(), "Artist"), (std::vector<std::string>{"Abba"}));
    EXPECT_EQ(Names(library.DatabasePath(), "Genre"), (std::vector<std::string>{"Pop"}));
    EXPECT_EQ(ReadSongs(library.DatabasePath()).size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(music / "b.mp3"));  // files are never touched
}

// Songs whose names and file names a statement built from text would break,
// in a library another tool wrote: each is found by its path and goes with
// its names, one after the other.
TEST(SongRemovalTest, OddNamesAreFoundByPathAndRemovedWithTheirNames) {
    TempLibrary library;
    TempDir music;
    WriteOddLibrary(library.DatabasePath(), music.Folder());
    std::size_t left = OddNames().size();
    for (std::size_t k = 0; k < OddNames().size(); ++k) {
        SCOPED_TRACE(OddNames()[k].Case);
        const auto songs = SongsAtPaths(library.Library(), {music.Folder() + OddFileName(k)});
        ASSERT_EQ(songs.size(), 1u);
        EXPECT_EQ(songs[0].Id, static_cast<std::int64_t>(k + 1));
        EXPECT_EQ(RemoveSongs(library.Library(), {songs[0].Id}), 1);
        --left;
        for (const char* table : {"Genre", "Artist", "Album"}) {
            const auto names = Names(library.DatabasePath(), table);
            EXPECT_EQ(names.size(), left) << table;
            EXPECT_EQ(std::count(names.begin(), names.end(), OddNames()[k].Name), 0) << table;
        }
    }
}

}  // namespace

}  // namespace orvanta
