// The whole export onto a FAT32 volume, the player's file system, beside cp of
// the same song files and "sync -f" onto a fresh volume of the same kind, in
// the same run, alternating; at 1,000 and 5,000 songs (or the counts given as
// arguments). Each run gets a freshly made image; the time of the export runs
// from its start to its end (index files, copies, short names, flush).
// Then a second export of 2,000 unchanged songs of 4 MB that copies only new
// and changed ones, against the first export onto the same volume (needs
// about 17 GB free in the temporary folder).
//
// Needs root and a kernel that mounts FAT images: scripts/bench.sh runs it
// under scripts/with-fat-kernel.sh where the machine's own kernel cannot.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "export_support.h"
#include "fat_library.h"
#include "support/FatVolume.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

constexpr std::size_t kSongSize = 32 * 1024;
// The songs exported again have the size of a typical song, as the import
// benchmark's do: the first export of them is what copying a player's songs
// costs, the second reads every song's status, its copy's and the folder's
// short names (three system calls a song).
constexpr std::size_t kSecondExportSongSize = std::size_t{4} * 1024 * 1024;
constexpr int kRounds = 3;
constexpr double kAim = 1.2;
constexpr int kSecondExportSongs = 2000;
constexpr double kSecondExportAim = 0.05;

// A fresh FAT32 volume with room for the songs; exits when none can be had.
std::unique_ptr<TFatVolume> FreshVolume(int Songs, std::size_t SongSize = kSongSize) {
    const auto megabytes = static_cast<int>(static_cast<std::size_t>(Songs) * (SongSize + 4096) / (1024 * 1024));
    auto volume = std::make_unique<TFatVolume>(TFatVolume::TLayout{megabytes + 64, 8, ""});
    if (!volume->Mounted()) {
        std::fprintf(stderr, "no FAT volume: %s\n", volume->Problem().c_str());
        std::exit(1);
    }
    return volume;
}

double TimeExport(const TempLibrary& Library, const std::string& Destination, TExportOptions Options = {}) {
    TTimingProgress progress;
    const auto start = BenchClock::now();
    RunExport(Library.Library(), progress, Destination, Options);
    return Seconds(start, progress.Finish);
}

double TimeExport(const TempLibrary& Library, int Songs) {
    const auto volume = FreshVolume(Songs);
    return TimeExport(Library, volume->Folder());
}

double TimeCopy(int Songs, const std::string& SongFolder) {
    const auto volume = FreshVolume(Songs);
    const std::string copy = "cp -- " + SongFolder + "*.mp3 " + volume->Folder() + " && sync -f " + volume->Folder();
    const auto start = BenchClock::now();
    if (std::system(copy.c_str()) != 0) {
        std::fprintf(stderr, "cp failed\n");
        std::exit(1);
    }
    return Seconds(start, BenchClock::now());
}

// Reads the songs of Folder once, so that neither side meets a colder cache.
bool ReadOnce(const std::string& Folder) {
    const std::string read = "cat " + Folder + "*.mp3 > /dev/null";
    return std::system(read.c_str()) == 0;
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {1000, 5000};

    TempLibrary library;
    for (const int songs : counts) {
        TempDir folder;
        std::printf("%d songs of %zu KB in one folder, onto FAT32 with 4 KB clusters:\n", songs, kSongSize / 1024);
        std::fflush(stdout);
        FillFatLibrary(library.DatabasePath(), folder.Folder(), songs, kSongSize);
        if (!ReadOnce(folder.Folder())) return 1;

        double best_export = 1e9;
        double best_copy = 1e9;
        for (int round = 0; round < kRounds; ++round) {
            const double exported = TimeExport(library, songs);
            const double copied = TimeCopy(songs, folder.Folder());
            std::printf("  round %d: export %.2f s, cp + sync -f %.2f s\n", round + 1, exported, copied);
            std::fflush(stdout);
            best_export = std::min(best_export, exported);
            best_copy = std::min(best_copy, copied);
        }
        const double ratio = best_export / best_copy;
        std::printf("  best: export %.2f s, cp + sync -f %.2f s, ratio %.2f (aim: %.1f or less: %s)\n", best_export,
                    best_copy, ratio, kAim, ratio <= kAim ? "met" : "MISSED");
    }

    TempDir folder;
    std::printf("%d unchanged songs of %zu KB exported again, copying only new and changed songs:\n",
                kSecondExportSongs, kSecondExportSongSize / 1024);
    std::fflush(stdout);
    FillFatLibrary(library.DatabasePath(), folder.Folder(), kSecondExportSongs, kSecondExportSongSize);
    if (!ReadOnce(folder.Folder())) return 1;
    double best_first = 1e9;
    double best_second = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const auto volume = FreshVolume(kSecondExportSongs, kSecondExportSongSize);
        const double first = TimeExport(library, volume->Folder());
        const double second = TimeExport(library, volume->Folder(), {.ChangedOnly = true});
        std::printf("  round %d: first export %.2f s, second %.3f s\n", round + 1, first, second);
        std::fflush(stdout);
        best_first = std::min(best_first, first);
        best_second = std::min(best_second, second);
    }
    const double share = best_second / best_first;
    std::printf("  best: first %.2f s, second %.3f s, %.1f%% of the first (aim: %.0f%% or less: %s)\n", best_first,
                best_second, 100 * share, 100 * kSecondExportAim, share <= kSecondExportAim ? "met" : "MISSED");
    return 0;
}
