// set-tags on songs of the library: `orvanta-cli set-tags FILE... --genre G`
// over 1,000 songs of 4 MB that are in its library (their rows follow the
// files), beside TagLib setting the same genre in the same files
// (peer_taglib_set_genre), each a process of its own, in alternating rounds.
// Each song has an ID3v2.3 tag of ten texts with 1 KB of padding, no picture
// and no ID3v1 record. First the genre "Rock" becomes "Progressive Rock", a
// longer text that the padding takes; then "Jazz", one of the same length.
// Before each run every song gets its old tag back, and the file system is
// flushed. Prints files per second
// of each, their ratio in each round and the median ratio. With --against,
// another build of orvanta-cli (an earlier one, say) runs in the same rounds
// on a library of its own, and the ratio of the two is printed too.
//
//   bench_set_tags [FILES] [--rounds N] [--against OTHER-ORVANTA-CLI]
//
// Needs about 4.2 GB free in the temporary folder for 1,000 files.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/sqlite3dll.h"
#include "support/Id3Fixtures.h"
#include "support/Mp3Maker.h"
#include "support/TempDir.h"

extern char** environ;

namespace orvanta {

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The tag of song Index: ten texts, the genre Rock among them.
std::string SongTag(int Index) {
    const std::string n = std::to_string(Index);
    return Id3v2Tag(3,
                    {
                        TextFrame(3, "TIT2", "Song title number " + n),
                        TextFrame(3, "TPE1", "Performer " + std::to_string(Index % 50)),
                        TextFrame(3, "TALB", "Album " + std::to_string(Index / 12)),
                        TextFrame(3, "TCON", "Rock"),
                        TextFrame(3, "TRCK", std::to_string(Index % 12 + 1) + "/12"),
                        TextFrame(3, "TYER", "2004"),
                        TextFrame(3, "TENC", "Encoder 1.0"),
                        TextFrame(3, "TCOM", "Composer " + n),
                        TextFrame(3, "TPE2", "Band " + n),
                        TextFrame(3, "TLEN", "215000"),
                    },
                    1024);
}

// Runs Words as a process, its output thrown away; true when it exits with 0.
bool Run(const std::vector<std::string>& Words) {
    std::vector<char*> argv;
    for (const std::string& word : Words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double TimedRun(const std::vector<std::string>& Words) {
    const auto start = Clock::now();
    if (!Run(Words)) {
        std::fprintf(stderr, "failed: %s\n", Words[0].c_str());
        std::exit(1);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class TSongs {
public:
    TSongs(const fs::path& Folder, int Count) {
        Mp3Recipe recipe;
        recipe.Frames = 10000;  // 4.2 MB at 128 kbit/s
        FAudio = MakeMp3(recipe);
        for (int i = 0; i < Count; ++i) {
            FPaths.push_back((Folder / ("song" + std::to_string(i) + ".mp3")).string());
            FTags.push_back(SongTag(i));
            WriteFile(FPaths.back(), FTags.back() + FAudio);
        }
    }

    const std::vector<std::string>& Paths() const { return FPaths; }

    // Every song as it was: the old tag over the new one where that kept its
    // place (and so the file its size), the whole file written again where not.
    void Restore() const {
        for (std::size_t i = 0; i < FPaths.size(); ++i) {
            const int file = ::open(FPaths[i].c_str(), O_RDWR | O_CLOEXEC);
            struct stat status {};
            char header[10] = {};
            const bool kept = file >= 0 && ::fstat(file, &status) == 0 &&
                              static_cast<std::size_t>(status.st_size) == FTags[i].size() + FAudio.size() &&
                              ::pread(file, header, sizeof header, 0) == sizeof header &&
                              std::equal(header + 6, header + 10, FTags[i].begin() + 6);
            if (kept && ::pwrite(file, FTags[i].data(), FTags[i].size(), 0) != static_cast<ssize_t>(FTags[i].size()))
                std::exit(1);
            if (file >= 0) ::close(file);
            if (!kept) WriteFile(FPaths[i], FTags[i] + FAudio);
        }
        // Nothing of it left to write back while a run is timed.
        const int folder = ::open(fs::path(FPaths.front()).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::syncfs(folder);
            ::close(folder);
        }
    }

private:
    std::string FAudio;
    std::vector<std::string> FPaths;
    std::vector<std::string> FTags;
};

// A copy of an orvanta-cli with a library of its own beside it, which holds
// the songs.
class TProgram {
public:
    TProgram(const fs::path& Program, const std::vector<std::string>& Songs) {
        fs::copy_file(Program, FFolder / "orvanta-cli");
        std::vector<std::string> words = {Path(), "add"};
        words.insert(words.end(), Songs.begin(), Songs.end());
        if (!Run(words)) {
            std::fprintf(stderr, "%s could not add the songs\n", Program.c_str());
            std::exit(1);
        }
    }
    std::string Path() const { return (FFolder / "orvanta-cli").string(); }
    // The songs whose row holds Genre.
    long long SongsOfGenre(const std::string& Genre) const {
        TSqliteDatabase database(FFolder.Folder() + "Database.db");
        return database
            .OpenQuery("SELECT COUNT(*) FROM Songs JOIN Genre ON Songs.Genre = Genre.id WHERE Genre.Name = ?", {Genre})
            ->ColumnInteger(0);
    }

private:
    TempDir FFolder;
};

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    const std::size_t n = Values.size();
    return n % 2 == 1 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

void Measure(const char* What, const std::string& Genre, const TSongs& Songs, const TProgram& Ours,
             const TProgram* Other, int Rounds) {
    std::printf("-- %s: --genre \"%s\"\n", What, Genre.c_str());
    std::vector<std::string> ours = {Ours.Path(), "set-tags"};
    ours.insert(ours.end(), Songs.Paths().begin(), Songs.Paths().end());
    ours.insert(ours.end(), {"--genre", Genre});
    std::vector<std::string> peer = {TAGLIB_PEER_PATH, Genre};
    peer.insert(peer.end(), Songs.Paths().begin(), Songs.Paths().end());
    std::vector<std::string> other;
    if (Other != nullptr) {
        other = ours;
        other[0] = Other->Path();
    }
    const auto files = static_cast<double>(Songs.Paths().size());
    // A run of each before the rounds, so that none meets a cold library or
    // cold programs.
    for (const auto* words : {&ours, &peer}) {
        Songs.Restore();
        TimedRun(*words);
    }
    std::vector<double> ratios;
    std::vector<double> other_ratios;
    for (int round = 0; round < Rounds; ++round) {
        double ours_time = 0;
        double peer_time = 0;
        // Alternating which goes first.
        for (int turn = 0; turn < 2; ++turn) {
            Songs.Restore();
            if ((turn == 0) == (round % 2 == 0)) {
                ours_time = TimedRun(ours);
                if (Ours.SongsOfGenre(Genre) != static_cast<long long>(files)) {
                    std::fprintf(stderr, "the rows did not follow the files\n");
                    std::exit(1);
                }
            } else {
                peer_time = TimedRun(peer);
            }
        }
        ratios.push_back(peer_time / ours_time);
        std::printf("round %d: orvanta-cli %8.0f files/s, TagLib %8.0f files/s, ratio %.2f", round + 1,
                    files / ours_time, files / peer_time, peer_time / ours_time);
        if (Other != nullptr) {
            Songs.Restore();
            const double other_time = TimedRun(other);
            other_ratios.push_back(other_time / ours_time);
            std::printf("; the other %8.0f files/s, ratio %.2f", files / other_time, other_time / ours_time);
        }
        std::printf("\n");
    }
    std::printf("median ratio (orvanta-cli / TagLib): %.2f (min %.2f, max %.2f)\n", Median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    if (Other != nullptr) std::printf("median ratio (orvanta-cli / the other): %.2f\n", Median(other_ratios));
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    int files = 1000;
    int rounds = 5;
    std::string against;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--against" && i + 1 < argc)
            against = argv[++i];
        else if (word == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else
            files = std::atoi(argv[i]);
    }
    TempDir music;
    const TSongs songs(music.Path(), files);
    std::printf("%d songs of %ju bytes in the library, a tag of %zu bytes each\n", files,
                static_cast<std::uintmax_t>(fs::file_size(songs.Paths()[0])), SongTag(0).size());
    const TProgram ours(ORVANTA_CLI_PATH, songs.Paths());
    std::unique_ptr<TProgram> other;
    if (!against.empty()) other = std::make_unique<TProgram>(against, songs.Paths());
    Measure("a longer text (aim: 1.0 or more)", "Progressive Rock", songs, ours, other.get(), rounds);
    Measure("a text of the same length (aim: held)", "Jazz", songs, ours, other.get(), rounds);
    return 0;
}
