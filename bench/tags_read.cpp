// Reading tags as the import reads them (the import's engine, the five texts
// of the tag as ReadSongTexts gives them) over 2,000 songs of 4 MB, each with
// an ID3v2.3 tag of ten texts and a 30 KB picture, beside the floor: open the
// file, read the tag's header and then the rest of the tag, close. In
// alternating rounds; prints files per second of each, their ratio in each
// round and the median ratio, and the system calls a file of each, counted by
// tracing a process that reads 100 of the songs (ptrace). Beside them, the
// same reading with the texts made the library's (ReadSongTags: the text
// layer's transliteration and its cache on top). Neither side reads a song's
// audio, so beyond its first 64 KB the audio is a hole in the file.
//
//   bench_tags_read [FILES [MEGABYTES]]     (default 2000 files of 4 MB)

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "import/TagReading.h"
#include "support/Id3Fixtures.h"
#include "support/TempDir.h"
#include "tags/ID3Engine.h"

namespace orvanta {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Twelve songs in a row share an album and count its tracks: index 25 gives "Album 2" and track
// "2/12", index 24 track "1/12".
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
    // The length 14 is given because the literal holds zero bytes, the first at its very start:
    // without it the string would end there and be empty.
    frames.push_back(Frame(3, "APIC", std::string("\0image/jpeg\0\x03\0", 14) + AudioBytes(30 * 1024, 5)));
    return Id3v2Tag(3, frames, 1024);
}

// The floor: the tag's bytes and nothing else, in the fewest calls that
// find them without knowing the tag's size beforehand.
std::size_t FloorRead(const std::string& Path, std::vector<std::uint8_t>& Buffer) {
    const int file = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    std::uint8_t header[10];
    std::size_t got = 0;
    if (::read(file, header, sizeof header) == sizeof header && std::memcmp(header, "ID3", 3) == 0) {
        const std::size_t size =
            (std::size_t{header[6]} << 21) | (std::size_t{header[7]} << 14) | (std::size_t{header[8]} << 7) | header[9];
        Buffer.resize(size);
        const ssize_t n = ::read(file, Buffer.data(), size);
        got = n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    ::close(file);
    return got;
}

std::size_t EngineRead(TID3Engine& Engine, const std::string& Path) {
    const TSongTexts texts = ReadSongTexts(Engine, Path);
    return texts.Title.size() + texts.Artist.size() + texts.Album.size() + texts.Genre.size() + texts.Track.size();
}

std::size_t LibraryRead(TID3Engine& Engine, const std::string& Path) {
    const TSongTags tags = ReadSongTags(Engine, Path);
    return tags.Title.size() + tags.Artist.size() + tags.Album.size() + tags.Genre.size() + tags.Track.size();
}

const char* SystemCallName(long Number) {
#if defined(__x86_64__)
    static const std::map<long, const char*> names = {
        {SYS_open, "open"},       {SYS_openat, "openat"}, {SYS_close, "close"},       {SYS_read, "read"},
        {SYS_pread64, "pread64"}, {SYS_write, "write"},   {SYS_pwrite64, "pwrite64"}, {SYS_lseek, "lseek"},
        {SYS_stat, "stat"},       {SYS_fstat, "fstat"},   {SYS_lstat, "lstat"},       {SYS_newfstatat, "newfstatat"},
        {SYS_statx, "statx"},     {SYS_mmap, "mmap"},     {SYS_munmap, "munmap"},     {SYS_brk, "brk"},
        {SYS_flock, "flock"},     {SYS_fcntl, "fcntl"},
    };
    const auto found = names.find(Number);
    if (found != names.end()) return found->second;
#endif
    (void)Number;
    return "other";
}

// The system calls that Body makes, by number, in a child process traced
// with ptrace; empty where that cannot be done. Only those between two
// getppid calls around Body count.
std::map<long, long> CountSystemCalls(const std::function<void()>& Body) {
    std::map<long, long> counts;
#if defined(__x86_64__)
    const pid_t child = ::fork();
    if (child == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        ::syscall(SYS_getppid);
        Body();
        ::syscall(SYS_getppid);
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return counts;
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    bool entering = true;
    int markers = 0;
    int signal = 0;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, signal) != 0) break;
        signal = 0;
        if (::waitpid(child, &status, 0) != child || WIFEXITED(status) || WIFSIGNALED(status)) break;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status) == SIGSTOP ? 0 : WSTOPSIG(status);
            continue;
        }
        if (entering) {
            user_regs_struct registers{};
            ::ptrace(PTRACE_GETREGS, child, nullptr, &registers);
            const auto number = static_cast<long>(registers.orig_rax);
            if (number == SYS_getppid)
                ++markers;
            else if (markers == 1)
                ++counts[number];
        }
        entering = !entering;
    }
    ::waitpid(child, &status, 0);
#else
    (void)Body;
#endif
    return counts;
}

void PrintSystemCalls(const char* What, const std::map<long, long>& Counts, int Files) {
    if (Counts.empty()) {
        std::printf("%s: system calls not counted here\n", What);
        return;
    }
    long total = 0;
    std::map<std::string, long> named;
    for (const auto& [number, count] : Counts) {
        total += count;
        named[SystemCallName(number)] += count;
    }
    std::printf("%s: %.1f system calls a file (", What, static_cast<double>(total) / Files);
    bool first = true;
    for (const auto& [name, count] : named) {
        std::printf("%s%s %.1f", first ? "" : ", ", name.c_str(), static_cast<double>(count) / Files);
        first = false;
    }
    std::printf(")\n");
}

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    const std::size_t n = Values.size();
    return n % 2 == 1 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    const int files = argc > 1 ? std::atoi(argv[1]) : 2000;
    const std::size_t megabytes = argc > 2 ? static_cast<std::size_t>(std::atoi(argv[2])) : 4;
    TempDir dir;
    std::vector<std::string> paths;
    const std::string audio = AudioBytes(64 << 10, 11);
    for (int i = 0; i < files; ++i) {
        const std::string tag = SongTag(i);
        paths.push_back((dir / ("song" + std::to_string(i) + ".mp3")).string());
        WriteFile(paths.back(), tag + audio);
        if (::truncate(paths.back().c_str(), static_cast<off_t>(megabytes << 20)) != 0) return 1;
    }
    std::printf("%d files of %zu MB, tag of %zu bytes\n", files, megabytes, SongTag(0).size());

    const auto engine = ImportTagEngine();
    std::vector<std::uint8_t> buffer;
    std::size_t checksum = 0;
    // Warm: every tag in the page cache, both sides' code and data too.
    for (const auto& path : paths)
        checksum += FloorRead(path, buffer) + EngineRead(*engine, path) + LibraryRead(*engine, path);

    std::vector<double> ratios;
    std::vector<double> library_ratios;
    long long bytes_per_file = 0;
    for (int round = 0; round < 7; ++round) {
        double floor_time = 0;
        double engine_time = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const auto start = Clock::now();
            if ((turn == 0) == (round % 2 == 0)) {
                for (const auto& path : paths) checksum += FloorRead(path, buffer);
                floor_time = Seconds(start, Clock::now());
            } else {
                const long long read_before = BytesRead();
                for (const auto& path : paths) checksum += EngineRead(*engine, path);
                engine_time = Seconds(start, Clock::now());
                bytes_per_file = (BytesRead() - read_before) / files;
            }
        }
        const auto start = Clock::now();
        for (const auto& path : paths) checksum += LibraryRead(*engine, path);
        const double library_time = Seconds(start, Clock::now());
        ratios.push_back(floor_time / engine_time);
        library_ratios.push_back(floor_time / library_time);
        std::printf(
            "round %d: engine %8.0f files/s, floor %8.0f files/s, ratio %.2f; with the library's texts "
            "%8.0f files/s, ratio %.2f\n",
            round + 1, files / engine_time, files / floor_time, floor_time / engine_time, files / library_time,
            floor_time / library_time);
    }
    std::printf("median ratio (engine / floor): %.2f (aim: 0.8 or more; min %.2f, max %.2f)\n", Median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    std::printf("median ratio with the library's texts: %.2f\n", Median(library_ratios));
    std::printf("engine: %lld bytes read a file\n", bytes_per_file);

    const int traced = std::min(files, 100);
    const std::vector<std::string> some(paths.begin(), paths.begin() + traced);
    PrintSystemCalls("engine", CountSystemCalls([&] {
                         for (const auto& path : some) checksum += EngineRead(*engine, path);
                     }),
                     traced);
    PrintSystemCalls("floor", CountSystemCalls([&] {
                         for (const auto& path : some) checksum += FloorRead(path, buffer);
                     }),
                     traced);
    std::printf("checksum %zu\n", checksum);
    return 0;
}
