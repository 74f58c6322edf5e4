// How fast the engine reads what the song import asks of it: activating,
// reading Album, Artist, Genre, Track and Title, and deactivating, over songs
// of about 4 MB with an ID3v2.3 tag of ten text frames and a 30 KB picture.
// Beside it, the read floor: the same files read whole into memory.
//
//   bench_tags_read [FILES [MEGABYTES]]     (default 2000 files of 4 MB)

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/Id3Fixtures.h"
#include "support/TempDir.h"
#include "tags/ID3Engine.h"

namespace orvanta {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

std::string SongTag(int index) {
    const std::string n = std::to_string(index);
    std::vector<std::string> frames = {
        TextFrame(3, "TIT2", "Song title number " + n),
        TextFrame(3, "TPE1", "Performer " + n),
        TextFrame(3, "TALB", "Album " + std::to_string(index / 12)),
        TextFrame(3, "TCON", "(17)"),
        TextFrame(3, "TRCK", std::to_string(index % 12 + 1) + "/12"),
        TextFrame(3, "TYER", "2004"),
        TextFrame(3, "TENC", "Encoder 1.0"),
        TextFrame(3, "TCOM", "Composer " + n),
        TextFrame(3, "TPE2", "Band " + n),
        TextFrame(3, "TLEN", "215000"),
    };
    frames.push_back(Frame(3, "APIC", std::string("\0image/jpeg\0\x03\0", 14) + AudioBytes(30 * 1024, 5)));
    return Id3v2Tag(3, frames, 1024);
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    const int files = argc > 1 ? std::atoi(argv[1]) : 2000;
    const std::size_t megabytes = argc > 2 ? static_cast<std::size_t>(std::atoi(argv[2])) : 4;
    TempDir dir;
    std::vector<std::string> paths;
    const std::string audio = AudioBytes(megabytes << 20, 11);
    for (int i = 0; i < files; ++i) {
        const std::string tag = SongTag(i);
        paths.push_back((dir / ("song" + std::to_string(i) + ".mp3")).string());
        std::ofstream out(paths.back(), std::ios::binary);
        out.write(tag.data(), static_cast<std::streamsize>(tag.size()));
        out.write(audio.data(), static_cast<std::streamsize>(audio.size() - std::min(audio.size(), tag.size())));
    }
    std::printf("%d files of %zu MB, tag of %zu bytes\n", files, megabytes, SongTag(0).size());

    // Read floor; the first pass also warms the cache.
    std::vector<char> whole;
    double floor_best = 1e9;
    for (int round = 0; round < 2; ++round) {
        const auto start = Clock::now();
        for (const auto& path : paths) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            struct stat info {};
            ::fstat(fd, &info);
            whole.resize(static_cast<std::size_t>(info.st_size));
            std::size_t done = 0;
            while (done < whole.size()) {
                const ssize_t n = ::read(fd, whole.data() + done, whole.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            ::close(fd);
        }
        floor_best = std::min(floor_best, Seconds(start, Clock::now()));
    }

    double best = 1e9;
    long long bytes_per_file = 0;
    std::size_t checksum = 0;
    for (int round = 0; round < 5; ++round) {
        const long long read_before = BytesRead();
        const auto start = Clock::now();
        for (const auto& path : paths) {
            TID3Engine engine;
            engine.SetFileName(path);
            engine.SetActive(true);
            checksum += engine.Album().size() + engine.Artist().size() + engine.Genre().size() + engine.Track().size() +
                        engine.Title().size();
            engine.SetActive(false);
        }
        best = std::min(best, Seconds(start, Clock::now()));
        bytes_per_file = (BytesRead() - read_before) / files;
    }

    std::printf("engine: %.0f files/s (%.1f us a file), %lld bytes read a file\n", files / best, best * 1e6 / files,
                bytes_per_file);
    std::printf("read floor (whole files into memory): %.0f files/s (%.1f us a file)\n", files / floor_best,
                floor_best * 1e6 / files);
    std::printf("checksum %zu\n", checksum);
    return 0;
}
