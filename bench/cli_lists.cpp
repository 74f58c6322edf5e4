// orvanta-cli's lists on libraries of 100,000 and 1,000,000 songs (200
// genres, a tenth as many artists as songs, an eighth as many albums): the
// time and the most memory each command takes, as a user runs it, in
// alternating rounds. The name lists run under en_US.UTF-8 (the locale's
// collation) and under C (the bytes' order); songs runs beside the sqlite3
// shell printing the same join of the four tables in the same order, the
// ratio of the two printed. Aims: genres, artists and albums under 50 ms and
// 20 MB; songs no slower than the sqlite3 shell, ten times the songs in ten
// times the time, and its memory the same at both sizes. With --against,
// another build of orvanta-cli (an earlier one, say) runs in the same rounds,
// its output compared with this one's, and the ratio of the two printed.
//
//   bench_cli_lists [songs] [--rounds N] [--against OTHER-ORVANTA-CLI]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "database/LibrarySchema.h"
#include "database/SqliteStatement.h"
#include "database/Transaction.h"
#include "database/sqlite3dll.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

// Measures orvanta-cli as a separate process, at a tenth of the chosen size and at the full size.
// For each size main copies the program into a temporary folder, where FillLibrary creates the
// schema and inserts all rows through prepared statements in one transaction; the ids of genres,
// artists and albums are set explicitly because the song rows compute them. RunCli then forks,
// executes one list command and waits for it, and main prints the fastest of three runs.
void FillLibrary(const std::string& Path, int Songs) {
    EnsureLibraryDatabase(Path);
    TSqliteDatabase database(Path);
    TTransaction transaction(database);
    TSqliteStatement genre(database, "INSERT INTO Genre VALUES (?, ?)");
    TSqliteStatement artist(database, "INSERT INTO Artist VALUES (?, ?)");
    TSqliteStatement album(database, "INSERT INTO Album VALUES (?, ?)");
    TSqliteStatement song(database, "INSERT INTO Songs VALUES (Null, ?, ?, ?, ?, 200, ?, ?, '/music/')");
    for (std::int64_t i = 1; i <= 200; ++i) genre.Run({i, "Genre " + std::to_string(i)});
    // The divisions for artists and albums come out even for counts divisible by 40. With 100,000
    // songs there are 10,000 artists and 12,500 albums, exactly the ids that the last song,
    // 99,999, refers to.
    for (std::int64_t i = 1; i <= Songs / 10; ++i) artist.Run({i, "Artist " + std::to_string(i)});
    for (std::int64_t i = 1; i <= Songs / 8; ++i) album.Run({i, "Album " + std::to_string(i)});
    // The 64-bit index keeps the title product from overflowing, as it passes 10^11 near a million
    // songs. The remainder scatters the titles: song 1 gets 104729, song 10 gets 1047290 - 1000003
    // = 47287.
    for (std::int64_t i = 0; i < Songs; ++i)
        song.Run({i / 8 + 1, i / 10 + 1, i % 200 + 1, std::to_string(i % 12 + 1),
                  "Title " + std::to_string((i * 104729) % 1000003), "s" + std::to_string(i) + ".mp3"});
    transaction.Commit();
}

// What the sqlite3 shell runs: the rows that songs prints, read by one join.
constexpr char kSongsJoin[] =
    "SELECT Songs.Name, Songs.Track, Album.Name, Artist.Name, Genre.Name, Songs.Length FROM Songs "
    "LEFT JOIN Album ON Album.id = Songs.Album LEFT JOIN Artist ON Artist.id = Songs.Artist "
    "LEFT JOIN Genre ON Genre.id = Songs.Genre ORDER BY Songs.Name";

struct TRun {
    double Milliseconds = 0;
    long MaxMegabytes = 0;
};

// Runs Arguments (a program and its words) under Locale, its output into
// Output, and measures it.
TRun RunProgram(const std::vector<std::string>& Arguments, const char* Locale, const char* Output = "/dev/null") {
    std::vector<char*> argv;
    for (const std::string& word : Arguments) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (std::freopen(Output, "w", stdout) == nullptr) ::_exit(126);
        ::setenv("LC_ALL", Locale, 1);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    TRun run;
    run.Milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.MaxMegabytes = usage.ru_maxrss / 1024;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "%s %s failed\n", Arguments[0].c_str(), Arguments.back().c_str());
    return run;
}

struct TRuns {
    std::vector<TRun> Rounds;
    double Median() const {
        std::vector<double> times;
        for (const TRun& run : Rounds) times.push_back(run.Milliseconds);
        std::sort(times.begin(), times.end());
        return times.empty() ? 0 : times[times.size() / 2];
    }
    double Least() const {
        double least = 1e18;
        for (const TRun& run : Rounds) least = std::min(least, run.Milliseconds);
        return least;
    }
    double Most() const {
        double most = 0;
        for (const TRun& run : Rounds) most = std::max(most, run.Milliseconds);
        return most;
    }
    long MaxMegabytes() const {
        long most = 0;
        for (const TRun& run : Rounds) most = std::max(most, run.MaxMegabytes);
        return most;
    }
};

void PrintRuns(int Songs, const std::string& What, const TRuns& Runs) {
    std::printf("%-9d %-26s %9.1f %9.1f %9.1f %7ld\n", Songs, What.c_str(), Runs.Least(), Runs.Median(), Runs.Most(),
                Runs.MaxMegabytes());
}

// Whether two files hold the same bytes, read a block at a time: the
// benchmark stays small, so that the programs it starts do not inherit its
// memory (a child's most memory counts what it shared with its parent
// before its program started).
bool SameBytes(const std::string& A, const std::string& B) {
    std::ifstream a(A, std::ios::binary);
    std::ifstream b(B, std::ios::binary);
    std::vector<char> block_a(1 << 16);
    std::vector<char> block_b(1 << 16);
    while (a && b) {
        a.read(block_a.data(), static_cast<std::streamsize>(block_a.size()));
        b.read(block_b.data(), static_cast<std::streamsize>(block_b.size()));
        if (a.gcount() != b.gcount() || !std::equal(block_a.begin(), block_a.begin() + a.gcount(), block_b.begin()))
            return false;
    }
    return !a && !b;
}

// Fills the library in a process of its own, for the same reason.
void FillLibraryApart(const std::string& Path, int Songs) {
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        FillLibrary(Path, Songs);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "filling the library failed\n");
        std::exit(1);
    }
}

bool HasSqliteShell() { return std::system("sqlite3 -version >/dev/null 2>&1") == 0; }

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    int largest = 1000000;
    int rounds = 3;
    std::string against;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--against" && i + 1 < argc)
            against = std::filesystem::absolute(argv[++i]).string();
        else if (word == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            largest = std::atoi(argv[i]);
    }
    const bool sqlite_shell = HasSqliteShell();
    if (!sqlite_shell) std::printf("no sqlite3 shell (apt-get install sqlite3): songs runs without its peer\n");
    std::printf("%d rounds, alternating; times in ms\n", rounds);
    std::printf("%-9s %-26s %9s %9s %9s %7s\n", "songs", "command", "least", "median", "most", "max MB");
    std::map<int, double> songs_median;
    for (const int songs : {largest / 10, largest}) {
        TempDir program;  // orvanta-cli with its library beside it, and the other build
        std::filesystem::copy_file(ORVANTA_CLI_PATH, program / "orvanta-cli");
        const std::string cli = (program / "orvanta-cli").string();
        const std::string other = (program / "orvanta-cli-other").string();
        if (!against.empty()) std::filesystem::copy_file(against, other);
        const std::string library = program.Folder() + "Database.db";
        FillLibraryApart(library, songs);

        struct TCase {
            const char* Command;
            const char* Locale;
        };
        const TCase cases[] = {{"genres", "en_US.UTF-8"}, {"artists", "en_US.UTF-8"}, {"albums", "en_US.UTF-8"},
                               {"genres", "C"},           {"artists", "C"},           {"albums", "C"},
                               {"songs", "en_US.UTF-8"}};
        for (const TCase& test : cases) {
            const std::string name = std::string(test.Command) + " (" + test.Locale + ")";
            const bool songs_command = std::string(test.Command) == "songs";
            if (!against.empty()) {
                const std::string mine = program.Folder() + "mine.txt";
                const std::string theirs = program.Folder() + "theirs.txt";
                RunProgram({cli, test.Command}, test.Locale, mine.c_str());
                RunProgram({other, test.Command}, test.Locale, theirs.c_str());
                if (!SameBytes(mine, theirs)) std::printf("%s: the two builds print different lists\n", name.c_str());
                std::filesystem::remove(mine);
                std::filesystem::remove(theirs);
            }
            TRuns ours;
            TRuns theirs;
            TRuns shell;
            for (int round = 0; round < rounds; ++round) {
                ours.Rounds.push_back(RunProgram({cli, test.Command}, test.Locale));
                if (!against.empty()) theirs.Rounds.push_back(RunProgram({other, test.Command}, test.Locale));
                if (songs_command && sqlite_shell)
                    shell.Rounds.push_back(
                        RunProgram({"sqlite3", "-batch", "-separator", "\t", library, kSongsJoin}, test.Locale));
            }
            PrintRuns(songs, name, ours);
            if (!against.empty()) {
                PrintRuns(songs, "  the other build", theirs);
                std::printf("%-9s   ratio (this / the other): %.2f\n", "", ours.Median() / theirs.Median());
            }
            if (songs_command) {
                songs_median[songs] = ours.Median();
                if (sqlite_shell) {
                    PrintRuns(songs, "  sqlite3 shell, the join", shell);
                    std::printf("%-9s   ratio (songs / sqlite3 shell): %.2f (aim: 1.00 or less)\n", "",
                                ours.Median() / shell.Median());
                }
            }
        }
    }
    std::printf("songs at %d over songs at %d: %.1f times the time for 10 times the songs\n", largest, largest / 10,
                songs_median[largest] / songs_median[largest / 10]);
    std::printf(
        "aims: genres, artists, albums under 50 ms and 20 MB; songs no slower than the sqlite3 shell, "
        "linear, its memory the same at both sizes\n");
    return 0;
}
