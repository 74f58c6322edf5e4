// The player's choice at scale. With 100,000 songs (or the count given as the
// first argument):
// - the plan of the export of the whole library onto an empty folder, and of
//   half the library onto the folder holding a whole export (the other half
//   to remove), each with the most memory the process had (aim: 0.5 s at
//   100,000 songs, 5 s at 1,000,000);
// - putting an artist of 10,000 songs on the player (aim: 50 ms), then what
//   the window reads after it (every song's mark and the status bar's
//   totals) beside its refresh of the lists;
// - the export of 2,000 chosen songs of 64 kB out of the library, against
//   the export of a library of just those 2,000, alternating, with the ratio
//   (aim: 1.1 or less).

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "browser/LibraryBrowser.h"
#include "browser/MemoryListView.h"
#include "database/LibrarySchema.h"
#include "database/PlayerChoice.h"
#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"
#include "device_export/ChosenLibrary.h"
#include "device_export/DestinationFolder.h"
#include "device_export/ExportPlan.h"
#include "export_support.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

int kSongs = 100000;
constexpr int kGenres = 200;
constexpr int kBigArtistSongs = 10000;
constexpr int kChosenSongs = 2000;
constexpr std::size_t kChosenSize = 64 * 1024;

std::string Numbered(const char* Prefix, long long Number) { return Prefix + std::to_string(Number); }

long MaxRssMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Songs of 10 per artist (the first artist has kBigArtistSongs), 8 per album,
// kGenres genres; a song's genre is its number modulo kGenres, so that
// genres 1 to 4 of a library of 100,000 hold 2,000 songs. The files of the
// songs of genres 1 to 4 hold kChosenSize bytes, the others 3.
void FillLibrary(const std::string& DatabasePath, const std::string& SongFolder, int Songs, bool ChosenOnly) {
    TSqliteDatabase database(DatabasePath);
    database.RunStatement("BEGIN");
    TSqliteStatement genre(database, "INSERT INTO Genre VALUES (?, ?)");
    TSqliteStatement artist(database, "INSERT INTO Artist VALUES (?, ?)");
    TSqliteStatement album(database, "INSERT INTO Album VALUES (?, ?)");
    TSqliteStatement song(database, "INSERT INTO Songs VALUES (?, ?, ?, ?, ?, 200, ?, ?, ?)");
    const std::string chosen_content(kChosenSize, 'x');
    int last_artist = 0, last_album = 0;
    std::vector<bool> genres(kGenres + 1);
    for (int i = 0; i < Songs; ++i) {
        const int genre_id = i % kGenres + 1;
        const bool chosen = genre_id <= 4 && i < 100000;
        if (ChosenOnly && !chosen) continue;
        const int artist_id = i < kBigArtistSongs ? 1 : (i - kBigArtistSongs) / 10 + 2;
        const int album_id = i / 8 + 1;
        if (artist_id != last_artist) artist.Run({artist_id, Numbered("Artist ", (artist_id * 7919LL) % 100003)});
        if (album_id != last_album) album.Run({album_id, Numbered("Album ", (album_id * 7919LL) % 125003)});
        if (!genres[genre_id]) genre.Run({genre_id, Numbered("Genre ", (genre_id * 37) % kGenres)});
        last_artist = artist_id;
        last_album = album_id;
        genres[genre_id] = true;
        const std::string file = Numbered("s", i) + ".mp3";
        song.Run({i + 1, album_id, artist_id, genre_id, i % 12 + 1, Numbered("Title ", (i * 104729LL) % 1000003), file,
                  SongFolder});
        // The library of the chosen songs alone names the same files.
        if (!ChosenOnly) WriteFile(SongFolder + file, chosen ? chosen_content : std::string("ID3"));
    }
    database.RunStatement("COMMIT");
}

double TimePlan(const TLibraryLocation& Library, const std::string& Destination, TExportPlan& Plan) {
    const auto start = BenchClock::now();
    TSqliteDatabase database(Library.DatabasePath());
    const TDestinationFolder folder(Destination, TDestinationFolder::TExamineOnly{});
    Plan = MakeExportPlan(database, folder, {});
    return Seconds(start, BenchClock::now());
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    if (argc > 1) kSongs = std::atoi(argv[1]);
    TempLibrary library;
    TempDir songs;
    std::printf("building a library of %d songs...\n", kSongs);
    std::fflush(stdout);
    FillLibrary(library.DatabasePath(), songs.Folder(), kSongs, false);

    // The plan of the whole library, then of half of it over a whole export.
    {
        TempDir destination;
        TExportPlan plan;
        const double seconds = TimePlan(library.Library(), destination.Folder(), plan);
        std::printf("plan of the whole library (%zu songs to copy): %.3f s, most memory %ld MB\n",
                    static_cast<std::size_t>(plan.Space.CopiedSongs), seconds, MaxRssMegabytes());
        if (kSongs <= 200000) {
            TTimingProgress progress;
            RunExport(library.Library(), progress, destination.Folder());
            TSqliteDatabase database(library.DatabasePath());
            for (int genre = 1; genre <= kGenres / 2; ++genre)
                ChangePlayerChoice(database, {.OnPlayer = true, .Names = TNameRule{.Genre = genre}});
            const double half = TimePlan(library.Library(), destination.Folder(), plan);
            std::printf("plan of half the library over a whole export (%zu to remove): %.3f s, most memory %ld MB\n",
                        plan.Removals.size(), half, MaxRssMegabytes());
            PutWholeLibraryOnPlayer(database);
        }
    }

    if (argc > 2 && std::string(argv[2]) == "plan") return 0;
    // An artist of 10,000 songs put on the player, and what the window reads after it.
    {
        TSqliteDatabase database(library.DatabasePath());
        const auto start = BenchClock::now();
        ChangePlayerChoice(database, {.OnPlayer = true, .Names = TNameRule{.Artist = 1}});
        const double put_on = Seconds(start, BenchClock::now());
        const auto marks_start = BenchClock::now();
        const auto marks = SongsOnPlayer(database);
        const TPlayerTotals totals = PlayerTotals(database);
        const double marks_time = Seconds(marks_start, BenchClock::now());
        TMemoryListView song_list, genre_list, artist_list, album_list;
        TLibraryBrowser browser(library.Library(), song_list, genre_list, artist_list, album_list);
        const auto refresh_start = BenchClock::now();
        browser.UpdateDatabaseView();
        const double refresh = Seconds(refresh_start, BenchClock::now());
        std::printf("putting an artist of %d songs on the player: %.1f ms (aim: 50 ms)\n", kBigArtistSongs,
                    put_on * 1000);
        std::printf(
            "then every song's mark and the totals (%lld songs on the player): %.1f ms, beside the lists' "
            "refresh: %.1f ms\n",
            static_cast<long long>(totals.Songs), marks_time * 1000, refresh * 1000);
        (void)marks;
        PutWholeLibraryOnPlayer(database);
    }

    if (kSongs < 100000) return 0;
    // 2,000 chosen songs of the library against a library of just those.
    {
        TSqliteDatabase database(library.DatabasePath());
        for (int genre = 1; genre <= 4; ++genre)
            ChangePlayerChoice(database, {.OnPlayer = true, .Names = TNameRule{.Genre = genre}});
    }
    TempLibrary alone;
    FillLibrary(alone.DatabasePath(), songs.Folder(), 100000, true);
    {
        TempDir destination;
        TExportPlan plan;
        const double chosen_plan = TimePlan(library.Library(), destination.Folder(), plan);
        const double alone_plan = TimePlan(alone.Library(), destination.Folder(), plan);
        std::printf("their plans: %.3f s and %.3f s\n", chosen_plan, alone_plan);
        TSqliteDatabase database(library.DatabasePath());
        const auto shown_start = BenchClock::now();
        ShowOnlySongs(database, plan.Songs.empty() ? ChosenSongIds(database) : plan.Songs);
        std::printf("the chosen rows of one pass's connection: %.3f s\n", Seconds(shown_start, BenchClock::now()));
    }
    double chosen_best = 1e9, alone_best = 1e9;
    for (int round = 0; round < 5; ++round) {
        for (const bool chosen : {true, false}) {
            TempDir destination;
            TTimingProgress progress;
            const auto start = BenchClock::now();
            RunExport(chosen ? library.Library() : alone.Library(), progress, destination.Folder());
            const double seconds = Seconds(start, BenchClock::now());
            double& best = chosen ? chosen_best : alone_best;
            best = std::min(best, seconds);
        }
    }
    std::printf(
        "export of %d chosen songs of %d kB out of %d: %.3f s; of a library of just those: %.3f s; ratio %.2f "
        "(aim: 1.1 or less; best of 5, alternating)\n",
        kChosenSongs, static_cast<int>(kChosenSize / 1024), kSongs, chosen_best, alone_best, chosen_best / alone_best);
    return 0;
}
