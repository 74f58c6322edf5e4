// orvanta-cli's lists on a library of 1,000,000 songs (200 genres, 100,000
// artists, 125,000 albums): the time and the most memory each command takes,
// as a user runs it. Aims: genres, artists and albums under 50 ms and 20 MB;
// songs with memory independent of the library's size (compare the two sizes).
//
//   bench_cli_lists [songs]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "database/LibrarySchema.h"
#include "database/SqliteStatement.h"
#include "database/Transaction.h"
#include "database/sqlite3dll.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

void FillLibrary(const std::string& Path, int Songs) {
    EnsureLibraryDatabase(Path);
    TSqliteDatabase database(Path);
    TTransaction transaction(database);
    TSqliteStatement genre(database, "INSERT INTO Genre VALUES (?, ?)");
    TSqliteStatement artist(database, "INSERT INTO Artist VALUES (?, ?)");
    TSqliteStatement album(database, "INSERT INTO Album VALUES (?, ?)");
    TSqliteStatement song(database, "INSERT INTO Songs VALUES (Null, ?, ?, ?, ?, 200, ?, ?, '/music/')");
    for (std::int64_t i = 1; i <= 200; ++i) genre.Run({i, "Genre " + std::to_string(i)});
    for (std::int64_t i = 1; i <= Songs / 10; ++i) artist.Run({i, "Artist " + std::to_string(i)});
    for (std::int64_t i = 1; i <= Songs / 8; ++i) album.Run({i, "Album " + std::to_string(i)});
    for (std::int64_t i = 0; i < Songs; ++i)
        song.Run({i / 8 + 1, i / 10 + 1, i % 200 + 1, std::to_string(i % 12 + 1),
                  "Title " + std::to_string((i * 104729) % 1000003), "s" + std::to_string(i) + ".mp3"});
    transaction.Commit();
}

struct TRun {
    double Milliseconds = 0;
    long MaxMegabytes = 0;
};

// Runs orvanta-cli COMMAND with its output thrown away.
TRun RunCli(const std::filesystem::path& Program, const char* Command) {
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        ::execl(Program.c_str(), Program.c_str(), Command, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    TRun run;
    run.Milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.MaxMegabytes = usage.ru_maxrss / 1024;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "orvanta-cli %s failed\n", Command);
    return run;
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    const int largest = argc > 1 ? std::atoi(argv[1]) : 1000000;
    std::printf("%-9s %-8s %10s %8s\n", "songs", "command", "ms", "max MB");
    for (const int songs : {largest / 10, largest}) {
        TempDir program;  // orvanta-cli with its library beside it
        std::filesystem::copy_file(ORVANTA_CLI_PATH, program / "orvanta-cli");
        FillLibrary(program.Folder() + "Database.db", songs);
        for (const char* command : {"genres", "artists", "albums", "songs"}) {
            TRun best = RunCli(program / "orvanta-cli", command);
            for (int round = 0; round < 2; ++round) {
                const TRun run = RunCli(program / "orvanta-cli", command);
                if (run.Milliseconds < best.Milliseconds) best = run;
            }
            std::printf("%-9d %-8s %10.1f %8ld\n", songs, command, best.Milliseconds, best.MaxMegabytes);
        }
    }
    std::printf("aims: genres, artists, albums under 50 ms and 20 MB; songs' memory the same at both sizes\n");
    return 0;
}
