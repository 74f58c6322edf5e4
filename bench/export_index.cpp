// The export of a library of 100,000 tiny songs (10 per artist, 8 per album,
// 200 genres), or of the count given as the first argument (1000000, say):
// the time of the free-space check, of the index phase (four files, with the
// check) and of the copy phase. A folder given as the second argument
// receives the five index files, for a comparison with another build's:
// `bench_export_index 1000000 /tmp/new && cmp /tmp/old/Songs.bin /tmp/new/Songs.bin`.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"
#include "device_export/DestinationFolder.h"
#include "device_export/SpaceCheck.h"
#include "export_support.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

int kSongs = 100000;
constexpr int kSongsPerArtist = 10;
constexpr int kSongsPerAlbum = 8;
constexpr int kGenres = 200;
constexpr double kAim = 3.0;

std::string Numbered(const char* Prefix, long long Number) { return Prefix + std::to_string(Number); }

void FillLibrary(const std::string& DatabasePath, const std::string& SongFolder) {
    TSqliteDatabase database(DatabasePath);
    database.RunStatement("BEGIN");
    // Names in an order other than the ids', so that ORDER BY Name has work.
    TSqliteStatement genre(database, "INSERT INTO Genre VALUES (?, ?)");
    // 37 and 200 share no factor, so the 200 ids get 200 different names in mixed order: id 1
    // gives 37, id 6 gives 222 - 200 = 22 and id 200 gives 0.
    for (int id = 1; id <= kGenres; ++id) genre.Run({id, Numbered("Genre ", (id * 37) % kGenres)});
    TSqliteStatement artist(database, "INSERT INTO Artist VALUES (?, ?)");
    // With 100,000 songs the 10,000 artists all get different names, as 7919 and 10007 share no
    // factor; beyond 10,007 artists the names repeat. Id 2 gives 15838 - 10007 = 5831.
    for (int id = 1; id <= kSongs / kSongsPerArtist; ++id) artist.Run({id, Numbered("Artist ", (id * 7919) % 10007)});
    TSqliteStatement album(database, "INSERT INTO Album VALUES (?, ?)");
    for (int id = 1; id <= kSongs / kSongsPerAlbum; ++id) album.Run({id, Numbered("Album ", (id * 7919) % 12553)});
    TSqliteStatement song(database, "INSERT INTO Songs VALUES (?, ?, ?, ?, ?, 200, ?, ?, ?)");
    for (int i = 0; i < kSongs; ++i) {
        const int artist_id = i / kSongsPerArtist + 1;
        const std::string file = Numbered("s", i) + ".mp3";
        // All songs of an artist share one genre: artist 1 has genre 2, and artist 200 wraps round
        // to genre 1. The LL in the title keeps the product in 64 bits, since it would overflow an
        // int from song 20,506 on.
        song.Run({i + 1, i / kSongsPerAlbum + 1, artist_id, artist_id % kGenres + 1, i % 12 + 1,
                  Numbered("Title ", (i * 104729LL) % 100003), file, SongFolder});
        // Three bytes a file make the copy phase mostly a measure of the work per file, not of
        // moving data.
        WriteFile(SongFolder + file, "ID3");
    }
    // The check and the export read the library after this, and other connections see only
    // committed rows.
    database.RunStatement("COMMIT");
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    if (argc > 1) kSongs = std::atoi(argv[1]);
    TempLibrary library;
    TempDir songs;
    TempDir destination;
    std::printf("building a library of %d songs...\n", kSongs);
    std::fflush(stdout);
    FillLibrary(library.DatabasePath(), songs.Folder());

    const auto check_start = BenchClock::now();
    {
        TSqliteDatabase database(library.DatabasePath());
        const TDestinationFolder folder(destination.Folder());
        MeasureSpaceNeed(database, folder, false, nullptr);
    }
    const double space_check = Seconds(check_start, BenchClock::now());

    TTimingProgress progress;
    RunExport(library.Library(), progress, destination.Folder());
    const double index_phase = Seconds(progress.IndexStart, progress.IndexEnd);
    std::printf("free-space check alone: %.3f s\n", space_check);
    std::printf(
        "index phase (four files, with the free-space check): %.3f s (aim at 1,000,000 songs: %.0f s or less)\n",
        index_phase, kAim);
    std::printf("index phase less the free-space check: %.3f s\n", index_phase - space_check);
    std::printf("copy phase (%d copies, Name.bin, flush): %.3f s\n", kSongs,
                Seconds(progress.CopyStart, progress.Finish));
    if (argc > 2) {
        namespace fs = std::filesystem;
        fs::create_directories(argv[2]);
        for (const char* file : {"Genre.bin", "Artist.bin", "Album.bin", "Songs.bin", "Name.bin"})
            fs::copy_file(destination.Path() / file, fs::path(argv[2]) / file, fs::copy_options::overwrite_existing);
    }
    return 0;
}
