// The export of a player whose songs have not changed, copying only new and
// changed songs, onto a FAT32 volume that holds the songs already, beside
// `cp -u` + `sync -f` and `rsync --size-only` + `sync -f` of the same song
// files into folders of their own on the same volume, which hold their copies
// already too; at 1,000 and 3,000 songs (or the counts given as arguments),
// several rounds, alternating. The export's time runs from its start to its
// end (plan, index files, short names, record, flush).
//
// Needs root, rsync and a kernel that mounts FAT images: scripts/bench.sh
// runs it under scripts/with-fat-kernel.sh where the machine's own kernel
// cannot.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "export_support.h"
#include "fat_library.h"
#include "support/FatVolume.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

constexpr std::size_t kSongSize = 32 * 1024;
constexpr int kRounds = 5;
constexpr double kAim = 1.0;

double TimeCommand(const std::string& Command) {
    const auto start = BenchClock::now();
    if (std::system(Command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", Command.c_str());
        std::exit(1);
    }
    return Seconds(start, BenchClock::now());
}

// The phases of the last export timed: from its start to its first index
// file written (mostly the plan), to the end of Songs.bin, and the copy
// phase (short names, Name.bin, record, flush) to the end.
double gPlan = 0, gIndex = 0, gCopy = 0;

double TimeExport(const TempLibrary& Library, const std::string& Destination, bool ChangedOnly) {
    TTimingProgress progress;
    const auto start = BenchClock::now();
    RunExport(Library.Library(), progress, Destination, {.ChangedOnly = ChangedOnly});
    gPlan = Seconds(start, progress.FirstStep);
    gIndex = Seconds(progress.FirstStep, progress.IndexEnd);
    gCopy = Seconds(progress.CopyStart, progress.Finish);
    return Seconds(start, progress.Finish);
}

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {1000, 3000};
    if (std::system("rsync --version > /dev/null") != 0) {
        std::fprintf(stderr, "rsync is missing (apt-get install rsync)\n");
        return 1;
    }

    TempLibrary library;
    for (const int songs : counts) {
        TempDir folder;
        std::printf("%d unchanged songs of %zu KB, onto FAT32 with 4 KB clusters that holds them:\n", songs,
                    kSongSize / 1024);
        std::fflush(stdout);
        FillFatLibrary(library.DatabasePath(), folder.Folder(), songs, kSongSize);
        // Three copies of the songs and the index files, with room to spare.
        const auto megabytes = static_cast<int>(static_cast<std::size_t>(songs) * (kSongSize + 4096) * 3 / 1048576);
        TFatVolume volume(TFatVolume::TLayout{megabytes + 64, 8, ""});
        if (!volume.Mounted()) {
            std::fprintf(stderr, "no FAT volume: %s\n", volume.Problem().c_str());
            return 1;
        }
        const std::string player = volume.Folder();
        const std::string cp_folder = player + "cp-u/";
        const std::string rsync_folder = player + "rsync/";
        const std::string cp = "cp -u -- " + folder.Folder() + "*.mp3 " + cp_folder + " && sync -f " + cp_folder;
        const std::string rsync =
            "rsync -r --size-only " + folder.Folder() + " " + rsync_folder + " && sync -f " + rsync_folder;
        // The first round of each puts the songs there; it is not counted.
        TimeCommand("mkdir " + cp_folder + " " + rsync_folder);
        TimeExport(library, player, false);
        TimeCommand(cp);
        TimeCommand(rsync);

        std::vector<double> exported, copied, synced;
        for (int round = 0; round < kRounds; ++round) {
            exported.push_back(TimeExport(library, player, true));
            copied.push_back(TimeCommand(cp));
            synced.push_back(TimeCommand(rsync));
            std::printf(
                "  round %d: export --changed-only %.3f s (plan and Genre.bin %.3f, other index files %.3f, "
                "copies %.3f), cp -u + sync -f %.3f s, rsync --size-only + sync -f %.3f s; ratios %.2f, %.2f\n",
                round + 1, exported.back(), gPlan, gIndex, gCopy, copied.back(), synced.back(),
                exported.back() / copied.back(), exported.back() / synced.back());
            std::fflush(stdout);
        }
        const double ratio = Median(exported) / Median(copied);
        std::printf(
            "  median: export %.3f s, cp -u + sync -f %.3f s (ratio %.2f, aim %.1f or less: %s), rsync "
            "--size-only + sync -f %.3f s (ratio %.2f)\n",
            Median(exported), Median(copied), ratio, kAim, ratio <= kAim ? "met" : "MISSED", Median(synced),
            Median(exported) / Median(synced));
        std::fflush(stdout);
    }
    return 0;
}
