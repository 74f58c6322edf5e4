#pragma once
// The library of the window benchmarks: 100,000 songs (or another count),
// 10 songs per artist, 8 per album, 200 genres, titles in an order unrelated
// to their ids.

#include <cstdint>
#include <string>

#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"

namespace orvanta {

constexpr int kUiSongs = 100000;

// Titles in an order unrelated to the ids, so that ORDER BY Name has work.
inline std::string UiSongTitle(int song) {
    const auto scrambled = static_cast<std::uint32_t>(song) * 2654435761u;
    return "Song " + std::to_string(scrambled);
}

inline void FillUiLibrary(const std::string& path, int songs = kUiSongs) {
    constexpr int kSongsPerArtist = 10;
    constexpr int kSongsPerAlbum = 8;
    constexpr int kGenres = 200;
    TSqliteDatabase db(path);
    db.RunStatement("BEGIN");
    TSqliteStatement genre(db, "INSERT INTO Genre VALUES (Null, ?)");
    for (int i = 1; i <= kGenres; ++i) genre.Run({"Genre " + std::to_string(i)});
    TSqliteStatement artist(db, "INSERT INTO Artist VALUES (Null, ?)");
    for (int i = 1; i <= songs / kSongsPerArtist; ++i) artist.Run({"Artist " + std::to_string(i)});
    TSqliteStatement album(db, "INSERT INTO Album VALUES (Null, ?)");
    for (int i = 1; i <= songs / kSongsPerAlbum; ++i) album.Run({"Album " + std::to_string(i)});
    TSqliteStatement song(db, "INSERT INTO Songs VALUES (Null, ?, ?, ?, ?, ?, ?, ?, '/music/')");
    for (int i = 0; i < songs; ++i)
        song.Run({i / kSongsPerAlbum + 1, i / kSongsPerArtist + 1, i % kGenres + 1, i % 12 + 1, 30 + (i * 7) % 900,
                  UiSongTitle(i), "song" + std::to_string(i) + ".mp3"});
    db.RunStatement("COMMIT");
}

}  // namespace orvanta
