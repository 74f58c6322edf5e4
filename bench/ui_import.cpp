// Importing a collection through the window on the offscreen platform: 10,000
// small tagged songs in 500 folders (50 artists, 10 albums each), Add Folder
// with sub-folders included, the import running as a job while the main
// thread's event loop is watched by a timer that runs whenever the loop does.
// Prints songs per second from OK to the end handed over (the refresh
// included), the longest time the event loop went without running during the
// import (aim: at most 100 ms) and the time of the refresh at the end, beside
// the same import through the core alone (SelectFolderOK in this process), in
// alternating rounds; and how long Select Folder took to open on the folder.
//
//   bench_ui_import [songs per album]

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "database/LibrarySchema.h"
#include "import/FolderImport.h"
#include "import/TagReading.h"
#include "platform/MediaLength.h"
#include "support/Id3Fixtures.h"
#include "support/Mp3Maker.h"
#include "support/SongRows.h"
#include "support/TempDir.h"
#include "tags/ID3Engine.h"
#include "ui/Application.h"
#include "ui/Forms.h"
#include "ui/SongListModel.h"
#include "ui/SortListViews.h"

namespace orvanta {

namespace {

constexpr int kArtists = 50;
constexpr int kAlbumsPerArtist = 10;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Artist NN/Album MM/song KK.mp3, each a tenth of a second behind a tag of
// five texts.
int WriteCollection(const std::filesystem::path& Music, int SongsPerAlbum) {
    Mp3Recipe recipe;
    recipe.Frames = 4;
    recipe.Header = Mp3Header::Xing;
    const std::string audio = MakeMp3(recipe);
    int songs = 0;
    for (int artist = 0; artist < kArtists; ++artist) {
        for (int album = 0; album < kAlbumsPerArtist; ++album) {
            const std::string album_name = "Album " + std::to_string(artist) + "-" + std::to_string(album);
            const std::filesystem::path folder =
                Music / ("Artist " + std::to_string(artist)) / ("Album " + std::to_string(album));
            std::filesystem::create_directories(folder);
            for (int song = 0; song < SongsPerAlbum; ++song, ++songs) {
                const std::string tag = Id3v2Tag(
                    3, {TextFrame(3, "TIT2", "Song " + std::to_string(songs)),
                        TextFrame(3, "TPE1", "Artist " + std::to_string(artist)), TextFrame(3, "TALB", album_name),
                        TextFrame(3, "TCON", "(" + std::to_string(artist % 40) + ")"),
                        TextFrame(3, "TRCK", std::to_string(song + 1) + "/" + std::to_string(SongsPerAlbum))});
                WriteFile(folder / ("song " + std::to_string(song) + ".mp3"), tag + audio);
            }
        }
    }
    return songs;
}

struct TWindowRound {
    double OpenSeconds = 0;     // Add Folder until Select Folder shows the collection
    double Seconds = 0;         // OK until the job's end is handed over
    double LongestStallMs = 0;  // while the job ran
    double EndMs = 0;           // the refresh and the outcome at the end
};

TWindowRound ImportInTheWindow(const std::filesystem::path& Music, int Songs) {
    TempLibrary library;
    const auto forms = StartProgram(library.Library());
    TMainForm& main = *forms->MainForm;
    QApplication::processEvents();

    TWindowRound round;
    QElapsedTimer clock;
    qint64 last_tick = 0;
    bool job_seen = false;
    // Runs whenever the event loop gets to its timers: the gap between two
    // runs is how long the loop was held by whatever ran between them.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const double gap = static_cast<double>(now - last_tick) / 1e6;
        if (forms->SongJobs->JobRunning()) {
            job_seen = true;
            round.LongestStallMs = std::max(round.LongestStallMs, gap);
        } else if (job_seen) {
            round.EndMs = std::max(round.EndMs, gap);
        }
        last_tick = now;
    });

    const auto open = Clock::now();
    main.AddFolderBtn->click();
    forms->Form1->SelectDirectory(QString::fromStdString(Music.string()));
    forms->Form1->SubFoldersBox->setChecked(true);
    round.OpenSeconds = SecondsSince(open);
    clock.start();
    watch.start();
    const auto start = Clock::now();
    forms->Form1->OKBtn->click();
    while (forms->SongJobs->JobRunning()) QApplication::processEvents(QEventLoop::AllEvents, 50);
    round.Seconds = SecondsSince(start);
    // The tick after the end has measured the refresh.
    QApplication::processEvents();
    watch.stop();

    const auto rows = ReadSongs(library.DatabasePath());
    if (static_cast<int>(rows.size()) != Songs || main.Songs().Count() != Songs) {
        std::fprintf(stderr, "the window imported %zu of %d songs and shows %d\n", rows.size(), Songs,
                     main.Songs().Count());
        std::exit(EXIT_FAILURE);
    }
    return round;
}

double ImportThroughTheCore(const std::filesystem::path& Music, int Songs) {
    TempLibrary library;
    const auto engine = ImportTagEngine();
    TMpg123MediaLength media;
    const auto start = Clock::now();
    const TFolderScanReport report =
        SelectFolderOK(library.Library(), *engine, media, Music.string(), {}, {.IncludeSubFolders = true});
    const double seconds = SecondsSince(start);
    if (report.Imported != Songs) {
        std::fprintf(stderr, "the core imported %d of %d songs\n", report.Imported, Songs);
        std::exit(EXIT_FAILURE);
    }
    return seconds;
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int per_album = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    TOrvantaApplication application(argc, argv);
    TempDir music;
    const int songs = WriteCollection(music.Path(), per_album);
    std::printf("%d songs in %d folders of albums, %ju bytes each\n", songs, kArtists * kAlbumsPerArtist,
                static_cast<std::uintmax_t>(std::filesystem::file_size(music / "Artist 0" / "Album 0" / "song 0.mp3")));

    double best_window = 1e9;
    double best_core = 1e9;
    double longest_stall = 0;
    double longest_end = 0;
    double longest_open = 0;
    for (int round = 0; round < 3; ++round) {
        const TWindowRound window = ImportInTheWindow(music.Path(), songs);
        best_window = std::min(best_window, window.Seconds);
        longest_stall = std::max(longest_stall, window.LongestStallMs);
        longest_end = std::max(longest_end, window.EndMs);
        longest_open = std::max(longest_open, window.OpenSeconds);
        best_core = std::min(best_core, ImportThroughTheCore(music.Path(), songs));
    }
    std::printf("window (Add Folder, a job)   %8.0f songs/s\n", songs / best_window);
    std::printf("core alone (SelectFolderOK)  %8.0f songs/s\n", songs / best_core);
    std::printf("ratio (window / core): %.2f\n", best_core / best_window);
    std::printf("longest time the event loop did not run during the import: %.1f ms (aim: at most 100 ms)\n",
                longest_stall);
    std::printf("the refresh of %d songs and the outcome at the end: %.1f ms\n", songs, longest_end);
    std::printf("Add Folder until Select Folder shows the collection's folder: %.0f ms\n", longest_open * 1000);
    return 0;
}
