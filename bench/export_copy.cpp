// The copy throughput of the export, 200 songs of 4 MB, beside that of cp on
// the same files in the same run. Both are timed with the destination flushed
// to its medium, as the export always flushes before it completes.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"
#include "export_support.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

// Each side copies 200 x 4 MB = 800 MB in a round.
constexpr int kSongs = 200;
constexpr std::size_t kSongSize = 4 * 1024 * 1024;
constexpr int kRounds = 3;

// Writes the song files and the rows that point at them. SongFolder must end in a slash, because
// file names are appended to it directly.
void FillLibrary(const std::string& DatabasePath, const std::string& SongFolder) {
    // The fixed seed gives the same file contents on every run of the benchmark.
    std::mt19937 random(7);
    std::string content(kSongSize, '\0');
    TSqliteDatabase database(DatabasePath);
    database.RunStatement("BEGIN");
    // The ids are given outright because every song row below refers to genre, artist and album 1.
    database.RunStatement("INSERT INTO Genre VALUES (1, 'Rock')");
    database.RunStatement("INSERT INTO Artist VALUES (1, 'Ann')");
    database.RunStatement("INSERT INTO Album VALUES (1, 'Tides')");
    TSqliteStatement song(database, "INSERT INTO Songs VALUES (?, 1, 1, 1, 1, 240, ?, ?, ?)");
    for (int i = 0; i < kSongs; ++i) {
        // The cast keeps the low byte of each random number. The buffer is refilled for each song,
        // so the files differ and hold no long runs of equal bytes.
        for (auto& byte : content) byte = static_cast<char>(random());
        const std::string file = "song" + std::to_string(i) + ".mp3";
        WriteFile(SongFolder + file, content);
        song.Run({i + 1, "Song " + std::to_string(i), file, SongFolder});
    }
    database.RunStatement("COMMIT");
}

// Empties the folder but keeps the folder itself. The sync after it gets the deletions written out
// before a timed copy starts, so that their cost does not fall into the measurement.
void Clear(const std::filesystem::path& Folder) {
    for (const auto& entry : std::filesystem::directory_iterator(Folder)) std::filesystem::remove_all(entry.path());
    ::sync();
}

// Turns the time for the whole set into a rate: 800 MB in 2 s is 400 MB/s. Seconds must not be
// zero.
double MegabytesPerSecond(double Seconds) {
    return static_cast<double>(kSongs) * static_cast<double>(kSongSize) / (1024.0 * 1024.0) / Seconds;
}

}  // namespace

}  // namespace orvanta

int main() {
    using namespace orvanta;
    TempLibrary library;
    TempDir songs;
    TempDir destination;
    std::printf("writing %d songs of %zu MB...\n", kSongs, kSongSize / (1024 * 1024));
    FillLibrary(library.DatabasePath(), songs.Folder());
    ::sync();

    // Alternating rounds, so that neither side always meets a warmer cache.
    double best_export = 1e9;
    // Starts above any real time, so the first round always replaces it.
    double best_cp = 1e9;
    double best_cp_alone = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        Clear(destination.Path());
        TTimingProgress progress;
        RunExport(library.Library(), progress, destination.Folder());
        // Counted from the start of copying, which leaves out the export's work before that point;
        // cp has no such work to set against it.
        best_export = std::min(best_export, Seconds(progress.CopyStart, progress.Finish));

        Clear(destination.Path());
        // The command goes through the shell, which expands *.mp3 into the song files.
        const std::string copy = "/bin/cp " + songs.Folder() + "*.mp3 " + destination.Folder();
        const std::string flush = "sync -f " + destination.Folder();
        const auto cp_start = BenchClock::now();
        if (std::system(copy.c_str()) != 0) {
            std::fprintf(stderr, "cp failed\n");
            return 1;
        }
        // Taken between the copy and the flush, so one run of cp yields both the unflushed time
        // and, from the same start, the flushed one.
        const auto cp_end = BenchClock::now();
        // With -f, sync flushes just the file system that holds the destination.
        if (std::system(flush.c_str()) != 0) {
            std::fprintf(stderr, "sync failed\n");
            return 1;
        }
        best_cp_alone = std::min(best_cp_alone, Seconds(cp_start, cp_end));
        // Each best is kept separately, so the printed figures may come from different rounds.
        best_cp = std::min(best_cp, Seconds(cp_start, BenchClock::now()));
    }
    std::printf("export copy phase: %.3f s, %.0f MB/s\n", best_export, MegabytesPerSecond(best_export));
    std::printf("cp and sync:       %.3f s, %.0f MB/s\n", best_cp, MegabytesPerSecond(best_cp));
    std::printf("cp alone (unflushed, for reference): %.3f s, %.0f MB/s\n", best_cp_alone,
                MegabytesPerSecond(best_cp_alone));
    // Both sides copy the same bytes, so the ratio of throughputs is the inverse ratio of times:
    // cp at 2.0 s and the export at 2.5 s give 0.80.
    std::printf("export throughput / cp throughput: %.2f (aim: 0.9 or more)\n", best_cp / best_export);
    return 0;
}
