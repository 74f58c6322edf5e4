// Times the browser's refresh and one genre filter into in-memory lists, for
// libraries of 1,000, 10,000 and 100,000 songs (10 songs per artist, 8 per
// album, 200 genres). The refresh should stay within 0.5 s at 100,000 songs
// and grow linearly with the library.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "browser/LibraryBrowser.h"
#include "browser/MemoryListView.h"
#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

// Every size uses the same 200 genres, so the rows behind one genre grow with the library while
// artists and albums grow in step with the songs.
constexpr int kSongsPerArtist = 10;
constexpr int kSongsPerAlbum = 8;
constexpr int kGenres = 200;

// Titles in an order unrelated to the ids, so that ORDER BY Name has work.
std::string Title(int song) {
    // Unsigned arithmetic wraps modulo 2^32, and an odd multiplier maps distinct songs to distinct
    // numbers, so no two titles are equal. Song 1 gives 2654435761 and song 2 wraps to 1013904226,
    // which sorts before it.
    const auto scrambled = static_cast<std::uint32_t>(song) * 2654435761u;
    return "Song " + std::to_string(scrambled);
}

void FillLibrary(const std::string& path, int songs) {
    TSqliteDatabase db(path);
    // One transaction holds all the inserts; otherwise SQLite would commit each row by itself and
    // filling 100,000 songs would take far longer.
    db.RunStatement("BEGIN");
    // Rounded up so that a last, partly filled group still has its row: 1,001 songs would need 126
    // albums, and song 1000 refers to album 1000 / 8 + 1 = 126.
    const int artists = (songs + kSongsPerArtist - 1) / kSongsPerArtist;
    const int albums = (songs + kSongsPerAlbum - 1) / kSongsPerAlbum;
    TSqliteStatement genre(db, "INSERT INTO Genre VALUES (Null, ?)");
    for (int i = 1; i <= kGenres; ++i) genre.Run({"Genre " + std::to_string(i)});
    TSqliteStatement artist(db, "INSERT INTO Artist VALUES (Null, ?)");
    for (int i = 1; i <= artists; ++i) artist.Run({"Artist " + std::to_string(i)});
    TSqliteStatement album(db, "INSERT INTO Album VALUES (Null, ?)");
    for (int i = 1; i <= albums; ++i) album.Run({"Album " + std::to_string(i)});
    TSqliteStatement song(db, "INSERT INTO Songs VALUES (Null, ?, ?, ?, ?, ?, ?, ?, '/music/')");
    // The references count on ids that run from 1 in insertion order. Song 17 gets album 3, artist
    // 2, genre 18, track 6 and length 137.
    for (int i = 0; i < songs; ++i)
        song.Run({i / kSongsPerAlbum + 1, i / kSongsPerArtist + 1, i % kGenres + 1, i % 12 + 1, 120 + i % 300, Title(i),
                  "song" + std::to_string(i) + ".mp3"});
    db.RunStatement("COMMIT");
}

template <typename Work>
double BestMilliseconds(int runs, Work work) {
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        // The least time is kept because other work on the machine can only lengthen a run.
        best = std::min(best, elapsed.count());
    }
    return best;
}

}  // namespace

}  // namespace orvanta

int main() {
    using namespace orvanta;
    std::printf("%-8s %14s %14s %18s\n", "songs", "refresh ms", "per song us", "genre filter ms");
    for (const int songs : {1000, 10000, 100000}) {
        TempLibrary library;
        FillLibrary(library.DatabasePath(), songs);
        // The lists are declared before the browser that is given them, so they are destroyed
        // after it.
        TMemoryListView song_list;
        TMemoryListView genre_list;
        TMemoryListView artist_list;
        TMemoryListView album_list;
        TLibraryBrowser browser(library.Library(), song_list, genre_list, artist_list, album_list);
        const int runs = songs >= 100000 ? 3 : 5;
        const double refresh = BestMilliseconds(runs, [&] { browser.UpdateDatabaseView(); });
        // A refresh that left songs out would look fast, so a wrong row count ends the benchmark
        // instead of printing a time.
        if (song_list.RowCount() != songs) {
            std::fprintf(stderr, "refresh showed %d of %d songs\n", song_list.RowCount(), songs);
            return 1;
        }
        // Genre 7 belongs to the songs with i % 200 == 6, which makes 5, 50 and 500 songs at the
        // three sizes.
        const double filter = BestMilliseconds(runs, [&] { browser.GenreListSelectItem("Genre 7", true); });
        // Milliseconds times 1000 over songs is microseconds per song: 500 ms at 100,000 songs
        // prints 5.00. A figure that stays level from row to row means linear growth.
        std::printf("%-8d %14.1f %14.2f %18.1f\n", songs, refresh, refresh * 1000.0 / songs, filter);
    }
    return 0;
}
