#pragma once
// The library of the two benchmarks of exports onto FAT: songs of one size in
// one folder, named as one artist's songs are, so that the kernel gives their
// copies numeric and then hashed short names.

#include <cstddef>
#include <cstdio>
#include <string>

#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"
#include "support/TempDir.h"

namespace orvanta {

inline std::string FatSongFileName(int Index) {
    char name[64];
    std::snprintf(name, sizeof name, "Song %05d of the Library.mp3", Index);
    return name;
}

// Makes the library at DatabasePath hold Songs songs of SongSize bytes each
// in SongFolder (with its trailing "/"), and nothing else.
inline void FillFatLibrary(const std::string& DatabasePath, const std::string& SongFolder, int Songs,
                           std::size_t SongSize) {
    std::string content(SongSize, '\0');
    TSqliteDatabase database(DatabasePath);
    database.RunStatement("DELETE FROM Songs");
    database.RunStatement("DELETE FROM Genre");
    database.RunStatement("DELETE FROM Artist");
    database.RunStatement("DELETE FROM Album");
    database.RunStatement("BEGIN");
    database.RunStatement("INSERT INTO Genre VALUES (1, 'Rock')");
    database.RunStatement("INSERT INTO Artist VALUES (1, 'Ann')");
    database.RunStatement("INSERT INTO Album VALUES (1, 'Tides')");
    TSqliteStatement song(database, "INSERT INTO Songs VALUES (?, 1, 1, 1, 1, 240, ?, ?, ?)");
    for (int i = 0; i < Songs; ++i) {
        for (std::size_t at = 0; at < content.size(); at += 512) content[at] = static_cast<char>(i + at);
        const std::string file = FatSongFileName(i);
        WriteFile(SongFolder + file, content);
        song.Run({i + 1, "Title " + std::to_string(i), file, SongFolder});
    }
    database.RunStatement("COMMIT");
}

}  // namespace orvanta
