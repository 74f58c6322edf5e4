// The export of a library of 100,000 tiny songs (10 per artist, 8 per album,
// 200 genres): the time of the index phase (four files) and of the copy phase.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "database/sqlite3dll.h"
#include "device_export/DestinationFolder.h"
#include "device_export/SpaceCheck.h"
#include "export_support.h"
#include "support/TempDir.h"

namespace {

// A smaller count may be given as the first argument, for a quick look.
int kSongs = 100000;
constexpr int kSongsPerArtist = 10;
constexpr int kSongsPerAlbum = 8;
constexpr int kGenres = 200;

// printf-style, so that the statements read like the rows they insert.
template <typename... Values>
void Insert(TSqliteDatabase& Database, const char* Format, Values... Fields) {
    char statement[512];
    std::snprintf(statement, sizeof statement, Format, Fields...);
    Database.RunStatement(statement);
}

void FillLibrary(const std::string& DatabasePath, const std::string& SongFolder) {
    TSqliteDatabase database(DatabasePath);
    database.RunStatement("BEGIN");
    // Names in an order other than the ids', so that ORDER BY Name has work.
    for (int genre = 1; genre <= kGenres; ++genre)
        Insert(database, "INSERT INTO Genre VALUES (%d, 'Genre %d')", genre, (genre * 37) % kGenres);
    for (int artist = 1; artist <= kSongs / kSongsPerArtist; ++artist)
        Insert(database, "INSERT INTO Artist VALUES (%d, 'Artist %d')", artist, (artist * 7919) % 10007);
    for (int album = 1; album <= kSongs / kSongsPerAlbum; ++album)
        Insert(database, "INSERT INTO Album VALUES (%d, 'Album %d')", album, (album * 7919) % 12553);
    for (int i = 0; i < kSongs; ++i) {
        const int artist = i / kSongsPerArtist + 1;
        char file[32];
        std::snprintf(file, sizeof file, "s%d.mp3", i);
        const int title = static_cast<int>((i * 104729LL) % 100003);
        Insert(database, "INSERT INTO Songs VALUES (%d, %d, %d, %d, %d, 200, 'Title %d', '%s', '%s')", i + 1,
               i / kSongsPerAlbum + 1, artist, artist % kGenres + 1, i % 12 + 1, title, file, SongFolder.c_str());
        WriteFile(SongFolder + file, "ID3");
    }
    database.RunStatement("COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) kSongs = std::atoi(argv[1]);
    TempLibrary library;
    TempDir songs;
    TempDir destination;
    std::printf("building a library of %d songs...\n", kSongs);
    FillLibrary(library.DatabasePath(), songs.Folder());

    const auto check_start = BenchClock::now();
    {
        TSqliteDatabase database(library.DatabasePath());
        const TDestinationFolder folder(destination.Folder());
        MeasureSpaceNeed(database, folder, false);
    }
    const double space_check = Seconds(check_start, BenchClock::now());

    TTimingProgress progress;
    RunExport(library.Library(), progress, destination.Folder());
    const double index_phase = Seconds(progress.IndexStart, progress.IndexEnd);
    std::printf("free-space check alone: %.3f s\n", space_check);
    std::printf("index phase (four files, with the free-space check): %.3f s (aim: 2 s or less)\n", index_phase);
    std::printf("index phase less the free-space check: %.3f s\n", index_phase - space_check);
    std::printf("copy phase (%d copies, Name.bin, flush): %.3f s\n", kSongs,
                Seconds(progress.CopyStart, progress.Finish));
    return 0;
}
