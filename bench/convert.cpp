// Converting FLAC songs of 3 to 5 minutes to MP3 at V2 into a folder: the
// pool of converters against the ffmpeg command over the same files, run
// with xargs -P N, each followed by the flush of the folder, at 1, 2, 4 and
// 8 converters and at one per core, alternating which side goes first. The
// one-converter runs are bound to one core (taskset -c 0 for ffmpeg).
//
//   bench_convert          32 songs
//   bench_convert 200      the full size (about 10 GB of songs in /tmp)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/ConverterPool.h"
#include "convert_support.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int DistinctSongs = 8;

// The pool with N converters, every copy kept until the folder is flushed.
double RunPool(const std::vector<TConversionJob>& Jobs, const fs::path& Out, unsigned Converters) {
    TConverterPoolOptions options;
    options.Converters = Converters;
    options.Ahead = static_cast<unsigned>(Jobs.size());  // a consumer that takes each copy at once
    options.Order = TConverterPoolOptions::TOrder::AsFinished;
    const auto start = Clock::now();
    std::vector<TConvertedCopy> copies;
    {
        TConverterPool pool(Jobs, Out.string(), options);
        while (std::optional<TConversionResult> result = pool.Next()) {
            if (!result->Copy) {
                std::fprintf(stderr, "%s\n", result->Error.c_str());
                std::exit(1);
            }
            copies.push_back(std::move(*result->Copy));
        }
    }
    FlushFolder(Out);
    const double seconds = SecondsSince(start);
    copies.clear();
    return seconds;
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    const int songs = argc > 1 ? std::atoi(argv[1]) : 32;
    if (songs <= 0) {
        std::fprintf(stderr, "usage: bench_convert [SONGS]\n");
        return 2;
    }
    TempDir sources;
    TempDir out;
    const fs::path song_folder = sources / "songs";
    fs::create_directory(song_folder);

    std::printf("making %d FLAC songs of 3 to 5 minutes...\n", songs);
    const std::vector<int> lengths = MakeBaseSongs(sources.Path(), DistinctSongs);
    std::vector<TConversionJob> jobs;
    double audio_minutes = 0;
    for (int i = 0; i < songs; ++i) {
        const fs::path song = song_folder / ("song" + std::to_string(i) + ".flac");
        fs::copy_file(sources / ("base" + std::to_string(i % DistinctSongs) + ".flac"), song);
        audio_minutes += lengths[static_cast<std::size_t>(i % DistinctSongs)] / 60.0;
        jobs.push_back(
            {song.string(), {"Song " + std::to_string(i), "Artist", "Album", "Rock", std::to_string(i + 1)}});
    }
    ::sync();
    std::printf("%d songs, %.0f minutes of audio\n\n", songs, audio_minutes);

    std::vector<unsigned> counts = {1, 2, 4, 8};
    const unsigned cores = UsableCores();
    if (cores > 8) counts.push_back(cores);
    struct TRun {
        unsigned Converters;
        double Pool, Ffmpeg;
    };
    std::vector<TRun> runs;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        TRun run{counts[i], 0, 0};
        // Alternating: the side that goes first meets the colder cache.
        for (int side = 0; side < 2; ++side) {
            EmptyFolder(out.Path());
            if ((side == 0) == (i % 2 == 0)) {
                if (run.Converters == 1) {
                    const TOneCore bound;
                    run.Pool = RunPool(jobs, out.Path(), 1);
                } else {
                    run.Pool = RunPool(jobs, out.Path(), run.Converters);
                }
            } else {
                run.Ffmpeg = RunFfmpegOver(song_folder, out.Path(), run.Converters);
            }
        }
        EmptyFolder(out.Path());
        runs.push_back(run);
        std::printf("N = %2u: pool %7.2f s, ffmpeg %7.2f s\n", run.Converters, run.Pool, run.Ffmpeg);
        std::fflush(stdout);
    }

    std::printf("\n%10s %9s %9s %12s %12s %12s\n", "converters", "pool s", "ffmpeg s", "time ratio", "pool scaling",
                "ffmpeg scal.");
    for (const TRun& run : runs) {
        const double n = run.Converters;
        std::printf("%10u %9.2f %9.2f %12.2f %12.2f %12.2f\n", run.Converters, run.Pool, run.Ffmpeg,
                    run.Pool / run.Ffmpeg, runs.front().Pool / run.Pool / n, runs.front().Ffmpeg / run.Ffmpeg / n);
    }
    std::printf("\ntime ratio: pool / ffmpeg at the same N (aim at N = %u: 1.0 or less)\n", cores);
    std::printf("one core: pool speed / ffmpeg speed %.2f (aim: 0.95 or more)\n",
                runs.front().Ffmpeg / runs.front().Pool);
    std::printf("scaling: speed at N / (N x speed at one converter) (aim: 0.8 or more)\n");
    return 0;
}
