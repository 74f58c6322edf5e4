#pragma once
// What the conversion benchmarks share: FLAC songs as hard to encode as dense
// music, and the ffmpeg command they are measured against.

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/FileDescriptor.h"
#include "platform/FlushVolume.h"
#include "support/AudioFixtures.h"

namespace orvanta {

inline double SecondsSince(std::chrono::steady_clock::time_point Start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

inline void RunCommand(const std::string& Command) {
    if (std::system(Command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", Command.c_str());
        std::exit(1);
    }
}

// Two channels of pink noise, each with a tone in it: as hard to encode as
// dense music, and made fast.
inline void MakeNoisySong(const std::filesystem::path& Path, int Seconds, int Seed) {
    const std::string length = std::to_string(Seconds);
    const std::string noise = "anoisesrc=color=pink:amplitude=0.2:sample_rate=44100:duration=" + length + ":seed=";
    if (!RunFfmpeg({"-f", "lavfi", "-i", noise + std::to_string(2 * Seed + 1), "-f", "lavfi", "-i",
                    noise + std::to_string(2 * Seed + 2), "-f", "lavfi", "-i",
                    "sine=frequency=" + std::to_string(220 + 55 * Seed) + ":sample_rate=44100:duration=" + length,
                    "-filter_complex",
                    "[0][2]amix=inputs=2[l];[1][2]amix=inputs=2[r];[l][r]join=inputs=2:channel_layout=stereo", "-c:a",
                    "flac", Path.string()}))
        std::exit(1);
}

// Count distinct songs of 3 to 5 minutes in Folder, "base0.flac" and on, the
// same on every run; returns their lengths in seconds.
inline std::vector<int> MakeBaseSongs(const std::filesystem::path& Folder, int Count) {
    std::mt19937 random(26);
    std::uniform_int_distribution<int> length(180, 300);
    std::vector<int> lengths;
    for (int i = 0; i < Count; ++i) {
        lengths.push_back(length(random));
        MakeNoisySong(Folder / ("base" + std::to_string(i) + ".flac"), lengths.back(), i);
    }
    return lengths;
}

// Removes everything in Folder and flushes, so that each run starts alike.
inline void EmptyFolder(const std::filesystem::path& Folder) {
    for (const auto& entry : std::filesystem::directory_iterator(Folder)) std::filesystem::remove_all(entry.path());
    ::sync();
}

inline void FlushFolder(const std::filesystem::path& Folder) {
    const TFileDescriptor folder(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    FlushVolume(folder.Handle(), Folder.string());
}

// ffmpeg over every file of Sources into Out, Processes at a time (bound to
// the first core for one), followed by the flush: seconds.
inline double RunFfmpegOver(const std::filesystem::path& Sources, const std::filesystem::path& Out,
                            unsigned Processes) {
    const std::string bind = Processes == 1 ? "taskset -c 0 " : "";
    const std::string command = "cd '" + Out.string() + "' && ls '" + Sources.string() + "' | " + bind + "xargs -P " +
                                std::to_string(Processes) + " -I{} ffmpeg -nostdin -v error -y -i '" +
                                Sources.string() + "/{}' -codec:a libmp3lame -q:a 2 {}.mp3 && sync -f .";
    const auto start = std::chrono::steady_clock::now();
    RunCommand(command);
    return SecondsSince(start);
}

// Binds this thread, and so the threads it starts, to the first core, or
// gives it back every core it had.
class TOneCore {
public:
    TOneCore() {
        sched_getaffinity(0, sizeof FAll, &FAll);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(0, &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    ~TOneCore() { sched_setaffinity(0, sizeof FAll, &FAll); }
    TOneCore(const TOneCore&) = delete;
    TOneCore& operator=(const TOneCore&) = delete;

private:
    cpu_set_t FAll{};
};

}  // namespace orvanta
