// The export of FLAC songs of 3 to 5 minutes into a folder, every song
// converted to MP3 at V2 by the export job (its plan, index files, converters
// and copy batches, flushes included), against the ffmpeg command over the
// same files with xargs -P N followed by sync -f. At 1 (both bound to one
// core, one converter), 2, 4, 8 converters and one per core, in alternating
// rounds; then a second export with "copy only new and changed songs" after
// nothing changed, against the first.
//
//   bench_export_convert [SONGS] [ROUNDS]   16 songs, 2 rounds; 200 songs is
//                                           the full size (about 10 GB in /tmp)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/ConverterPool.h"
#include "convert_support.h"
#include "export_support.h"
#include "support/SongRows.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

namespace fs = std::filesystem;

constexpr int kDistinctSongs = 8;

// One export of the library into Out by Converters converters: seconds.
double TimeExport(const TempLibrary& Library, const fs::path& Out, unsigned Converters, bool ChangedOnly = false) {
    TTimingProgress progress;
    TExportOptions options;
    options.Converters = Converters;
    options.ChangedOnly = ChangedOnly;
    const auto start = std::chrono::steady_clock::now();
    RunExport(Library.Library(), progress, Out.string() + "/", options);
    return SecondsSince(start);
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    const int songs = argc > 1 ? std::atoi(argv[1]) : 16;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 2;
    if (songs <= 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: bench_export_convert [SONGS] [ROUNDS]\n");
        return 2;
    }
    TempDir sources;
    TempDir out;
    TempLibrary library;
    const fs::path song_folder = sources / "songs";
    fs::create_directory(song_folder);

    std::printf("making %d FLAC songs of 3 to 5 minutes...\n", songs);
    const std::vector<int> lengths = MakeBaseSongs(sources.Path(), kDistinctSongs);
    std::vector<TSongRecord> records;
    double audio_minutes = 0;
    for (int i = 0; i < songs; ++i) {
        const std::string name = "song" + std::to_string(i) + ".flac";
        fs::copy_file(sources / ("base" + std::to_string(i % kDistinctSongs) + ".flac"), song_folder / name);
        const int seconds = lengths[static_cast<std::size_t>(i % kDistinctSongs)];
        audio_minutes += seconds / 60.0;
        records.push_back({"Song " + std::to_string(i), std::to_string(i % 12 + 1), "Album " + std::to_string(i % 4),
                           "Artist", "Rock", seconds, name, song_folder.string() + "/"});
    }
    InsertSongs(library.DatabasePath(), records);
    ::sync();
    std::printf("%d songs, %.0f minutes of audio, %d rounds (the best of each side counts)\n\n", songs, audio_minutes,
                rounds);

    std::vector<unsigned> counts = {1, 2, 4, 8};
    const unsigned cores = UsableCores();
    if (cores > 8) counts.push_back(cores);
    struct TRun {
        unsigned Converters;
        double Export = 1e30, Ffmpeg = 1e30;
    };
    std::vector<TRun> runs;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        TRun run{counts[i]};
        for (int round = 0; round < rounds; ++round) {
            // Alternating: the side that goes first meets the colder cache.
            for (int side = 0; side < 2; ++side) {
                EmptyFolder(out.Path());
                if ((side == 0) == ((i + static_cast<std::size_t>(round)) % 2 == 0)) {
                    double seconds = 0;
                    if (run.Converters == 1) {
                        const TOneCore bound;
                        seconds = TimeExport(library, out.Path(), 1);
                    } else {
                        seconds = TimeExport(library, out.Path(), run.Converters);
                    }
                    run.Export = std::min(run.Export, seconds);
                } else {
                    run.Ffmpeg = std::min(run.Ffmpeg, RunFfmpegOver(song_folder, out.Path(), run.Converters));
                }
            }
        }
        EmptyFolder(out.Path());
        runs.push_back(run);
        std::printf("N = %2u: export %7.2f s, ffmpeg %7.2f s\n", run.Converters, run.Export, run.Ffmpeg);
        std::fflush(stdout);
    }

    std::printf("\n%10s %9s %9s %12s %14s %14s\n", "converters", "export s", "ffmpeg s", "time ratio", "export scaling",
                "ffmpeg scaling");
    for (const TRun& run : runs) {
        const double n = run.Converters;
        std::printf("%10u %9.2f %9.2f %12.2f %14.2f %14.2f\n", run.Converters, run.Export, run.Ffmpeg,
                    run.Export / run.Ffmpeg, runs.front().Export / run.Export / n,
                    runs.front().Ffmpeg / run.Ffmpeg / n);
    }
    std::printf("\ntime ratio: export / ffmpeg at the same N (aim at N = %u: 1.0 or less)\n", cores);
    std::printf("one core: export speed / ffmpeg speed %.2f (aim: 0.95 or more)\n",
                runs.front().Ffmpeg / runs.front().Export);
    std::printf("scaling: speed at N / (N x speed at one converter) (aim: 0.8 or more)\n");
    std::printf("relative scaling (export's / ffmpeg's at the same N):");
    for (const TRun& run : runs)
        std::printf(" %u: %.2f", run.Converters,
                    (runs.front().Export / run.Export) / (runs.front().Ffmpeg / run.Ffmpeg));
    std::printf("\n\n");

    // Changed-only after nothing changed, against the full export before it.
    double first = 1e30;
    double second = 1e30;
    for (int round = 0; round < rounds; ++round) {
        EmptyFolder(out.Path());
        first = std::min(first, TimeExport(library, out.Path(), 0));
        second = std::min(second, TimeExport(library, out.Path(), 0, true));
    }
    std::printf("first export %.2f s, second with changed-only %.3f s: %.1f%% of the first (aim: 5%% or less)\n", first,
                second, 100 * second / first);
    return 0;
}
