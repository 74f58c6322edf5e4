// Times the desktop program's start as a user meets it: the real program
// started over libraries of 0, 100,000 and 1,000,000 songs (10 songs per
// artist, 8 per album, 200 genres), and over a million songs of which 200,000
// have their titles, artists and albums in Cyrillic or Japanese (the tags'
// own texts beside the Latin-1 ones), on an X display (Xvfb, started here when
// DISPLAY is unset), from its start to its main window mapped and drawn with
// its first rows, then to the program idle (the rest of the songs and the
// name lists read), with the most memory it took. Several rounds; with the
// path of another build of the program as its argument, that one is started
// in turn with this one, round by round, and the ratios are printed.
// ORVANTA_BENCH_MILLION=1 starts it over the two million-song libraries alone.
// Aims: 1.0 s or less to the window, 150 MB or less, at a million songs.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "database/LibrarySchema.h"
#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kRounds = 3;
constexpr const char* kTitle = "Orvanta Database Manager";

double Seconds(TClock::duration span) { return std::chrono::duration<double>(span).count(); }

// The library of the window benchmarks at any size, written by SQLite itself;
// Mixed: every fifth block of 40 songs (whole artists and albums) named in
// another script, Cyrillic and Japanese in turn, its Latin spelling in the
// four tables and the tags' own texts beside them.
void FillLibrary(const std::string& path, int songs, bool mixed = false) {
    EnsureLibraryDatabase(path);
    if (songs == 0) return;
    TSqliteDatabase db(path);
    db.RunStatement("BEGIN");
    db.RunStatement(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
        "INSERT INTO Genre SELECT NULL, 'Genre ' || i FROM n");
    TSqliteStatement(db,
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                     "INSERT INTO Artist SELECT NULL, 'Artist ' || i FROM n")
        .Run({std::int64_t{songs / 10}});
    TSqliteStatement(db,
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                     "INSERT INTO Album SELECT NULL, 'Album ' || i FROM n")
        .Run({std::int64_t{songs / 8}});
    TSqliteStatement(db,
                     "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                     "INSERT INTO Songs SELECT NULL, i / 8 + 1, i / 10 + 1, i % 200 + 1, i % 12 + 1, "
                     "30 + (i * 7) % 900, 'Song ' || ((i * 2654435761) % 4294967296), 'song' || i || '.mp3', "
                     "'/music/' FROM n")
        .Run({std::int64_t{songs}});
    if (mixed) {
        db.RunStatement(
            "INSERT INTO SongTagTexts SELECT id, "
            "CASE WHEN (id - 1) / 200 % 2 = 0 THEN 'Песня ' ELSE '夜の歌 ' END || substr(Name, 6), "
            "CASE WHEN (id - 1) / 200 % 2 = 0 THEN 'Исполнитель ' ELSE '歌手 ' END || Artist, "
            "CASE WHEN (id - 1) / 200 % 2 = 0 THEN 'Альбом ' ELSE 'アルバム ' END || Album, NULL "
            "FROM Songs WHERE (id - 1) / 40 % 5 = 0");
        db.RunStatement(
            "UPDATE Songs SET Name = CASE WHEN (id - 1) / 200 % 2 = 0 THEN 'Pesnya ' ELSE 'Yoru no Uta ' END || "
            "substr(Name, 6) WHERE (id - 1) / 40 % 5 = 0");
        db.RunStatement(
            "UPDATE Artist SET Name = CASE WHEN (id - 1) / 20 % 2 = 0 THEN 'Ispolnitel'' ' ELSE 'Kashu ' END || id "
            "WHERE id IN (SELECT Songs.Artist FROM SongTagTexts JOIN Songs ON Songs.id = Song)");
        db.RunStatement(
            "UPDATE Album SET Name = CASE WHEN (id - 1) / 25 % 2 = 0 THEN 'Al''bom ' ELSE 'Arubamu ' END || id "
            "WHERE id IN (SELECT Songs.Album FROM SongTagTexts JOIN Songs ON Songs.id = Song)");
    }
    db.RunStatement("COMMIT");
}

// The CPU time the process has used, in clock ticks.
long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos) return -1;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::atol(field.c_str());
        if (i == 15) stime = std::atol(field.c_str());
    }
    return utime + stime;
}

bool IsMainWindow(Display* display, Window window) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
    const bool main = std::strcmp(name, kTitle) == 0;
    XFree(name);
    return main;
}

// The window's pixels, or nothing while it cannot be read.
std::optional<std::vector<char>> Pixels(Display* display, Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable) return {};
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::vector<char> bytes(image->data, image->data + image->bytes_per_line * image->height);
    XDestroyImage(image);
    return bytes;
}

struct TRun {
    double Window = 0;  // seconds to the window mapped and drawn
    double Idle = 0;    // seconds to the program idle
    double Megabytes = 0;
    bool Ok = false;
};

TRun StartOnce(Display* display, const std::string& program, const std::string& library) {
    TempDir folder;
    // The portable build reads the library beside the program.
    std::filesystem::copy_file(program, folder / "orvanta");
    std::filesystem::create_symlink(library, folder / "Database.db");
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);
    const auto start = TClock::now();
    const pid_t child = fork();
    if (child == 0) {
        const std::string path = (folder / "orvanta").string();
        // On the X display, whatever platform the benchmarks run the others on.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    TRun run;
    Window window = 0;
    const auto deadline = start + std::chrono::seconds(60);
    // The map of the main window.
    while (window == 0 && TClock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && IsMainWindow(display, event.xmap.window)) window = event.xmap.window;
        }
        if (window != 0) break;
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(ConnectionNumber(display), &ready);
        timeval wait{0, 2000};
        select(ConnectionNumber(display) + 1, &ready, nullptr, nullptr, &wait);
    }
    // Drawn: the same pixels twice running, 2 ms apart, and more than one colour.
    std::optional<std::vector<char>> last;
    while (window != 0 && TClock::now() < deadline) {
        std::optional<std::vector<char>> now = Pixels(display, window);
        if (now && last && *now == *last &&
            std::any_of(now->begin(), now->end(), [&](char c) { return c != now->front(); })) {
            run.Window = Seconds(TClock::now() - start);
            break;
        }
        last = std::move(now);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Idle: no CPU time used for 300 ms.
    long ticks = CpuTicks(child);
    auto quiet_since = TClock::now();
    auto last_work = TClock::now();
    while (TClock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const long now = CpuTicks(child);
        if (now != ticks) {
            ticks = now;
            quiet_since = TClock::now();
            last_work = quiet_since;
        } else if (TClock::now() - quiet_since > std::chrono::milliseconds(300)) {
            break;
        }
    }
    run.Idle = Seconds(last_work - start);
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.Megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.Ok = window != 0 && run.Window > 0;
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    std::vector<std::pair<std::string, std::string>> programs = {{"this build", ORVANTA_PROGRAM_PATH}};
    if (argc > 1) programs.insert(programs.begin(), {"other build", argv[1]});

    pid_t server = 0;
    if (std::getenv("DISPLAY") == nullptr) {
        server = fork();
        if (server == 0) {
            execlp("Xvfb", "Xvfb", ":77", "-screen", "0", "1366x768x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        setenv("DISPLAY", ":77", 1);
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display (DISPLAY unset and Xvfb not found)\n");
        return EXIT_FAILURE;
    }
    TempDir libraries;
    int failures = 0;
    std::printf("%-12s %-9s %14s %14s %10s\n", "program", "songs", "window s", "idle s", "most MB");
    struct TLibrary {
        int Songs;
        bool Mixed;
    };
    std::vector<TLibrary> kinds = {TLibrary{0, false}, TLibrary{100000, false}, TLibrary{1000000, false},
                                   TLibrary{1000000, true}};
    if (const char* million = std::getenv("ORVANTA_BENCH_MILLION"); million != nullptr && *million == '1')
        kinds.erase(kinds.begin(), kinds.begin() + 2);
    for (const TLibrary kind : kinds) {
        const int songs = kind.Songs;
        const std::string library =
            (libraries / ("library" + std::to_string(songs) + (kind.Mixed ? "-mixed" : "") + ".db")).string();
        FillLibrary(library, songs, kind.Mixed);
        if (kind.Mixed) std::printf("the 1,000,000 songs, 200,000 of them in Cyrillic or Japanese:\n");
        std::vector<std::vector<TRun>> runs(programs.size());
        for (int round = 0; round < kRounds; ++round)
            for (std::size_t p = 0; p < programs.size(); ++p) {
                const TRun run = StartOnce(display, programs[p].second, library);
                if (!run.Ok) ++failures;
                runs[p].push_back(run);
                std::printf("%-12s %-9d %14.3f %14.3f %10.1f\n", programs[p].first.c_str(), songs, run.Window, run.Idle,
                            run.Megabytes);
                std::fflush(stdout);
            }
        std::vector<double> window_medians;
        std::vector<double> memory_medians;
        for (std::size_t p = 0; p < programs.size(); ++p) {
            std::vector<double> windows, idles, memory;
            for (const TRun& run : runs[p]) {
                windows.push_back(run.Window);
                idles.push_back(run.Idle);
                memory.push_back(run.Megabytes);
            }
            window_medians.push_back(Median(windows));
            memory_medians.push_back(Median(memory));
            std::printf("%-12s %-9d median: window %.3f s, idle %.3f s, %.1f MB\n", programs[p].first.c_str(), songs,
                        Median(windows), Median(idles), Median(memory));
        }
        if (programs.size() == 2)
            std::printf("%-9d this build / other build: window %.2f, memory %.2f\n", songs,
                        window_medians[1] / window_medians[0], memory_medians[1] / memory_medians[0]);
    }
    std::printf("aims at 1,000,000 songs, mixed or not: window 1.0 s or less, 150 MB or less\n");
    XCloseDisplay(display);
    if (server > 0) kill(server, SIGTERM);
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
