// Times the main window's real song list on the offscreen platform: the
// refresh of a library of 100,000 songs (10 songs per artist, 8 per album,
// 200 genres; another count as the argument) into the window, every song
// read and drawn once, and a sort by each column, drawn once. Aims at
// 100,000 songs: the refresh in 1 s or less, each sort in 0.3 s or less.

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "browser/SongOrder.h"
#include "ui/Application.h"
#include "ui/SongListModel.h"
#include "ui/SortListViews.h"
#include "ui_window.h"

namespace orvanta {

namespace {

// Milliseconds of Work followed by one drawing of the main window.
template <typename Work>
double Milliseconds(TMainForm& main, Work work) {
    QElapsedTimer clock;
    clock.start();
    work();
    main.repaint();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Whether the rows stand in the order of the column that was clicked last.
bool Sorted(TMainForm& main) {
    const TSongListModel& songs = main.Songs();
    return SongsSorted(*songs.Set(), songs.ShownSongs(), static_cast<TSongListColumn>(songs.SortColumn()),
                       songs.SortAscending());
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    TOrvantaApplication application(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : kUiSongs;
    const TUiBenchWindow window(count);
    TMainForm& main = window.Main();

    const double refresh = Milliseconds(main, [&] {
        main.UpdateDatabaseView();
        main.Songs().FinishLoading();
    });
    if (main.Songs().Count() != count) {
        std::fprintf(stderr, "the refresh showed %d of %d songs\n", main.Songs().Count(), count);
        return EXIT_FAILURE;
    }
    std::printf("refresh of %d songs into the window: %8.1f ms (aim at 100,000: 1000)\n", count, refresh);

    double worst = 0;
    for (int column = 0; column < main.SongList->ColumnCount(); ++column) {
        for (const char* direction : {"ascending", "descending"}) {
            const double sort = Milliseconds(main, [&] { main.SongList->HeaderClick(column); });
            if (!Sorted(main)) {
                std::fprintf(stderr, "column %d is not sorted\n", column);
                return EXIT_FAILURE;
            }
            worst = std::max(worst, sort);
            std::printf("sort by %-7s %-10s: %8.1f ms\n",
                        main.SongList->ColumnCaption(column).trimmed().toStdString().c_str(), direction, sort);
        }
    }
    std::printf("slowest sort: %8.1f ms (aim at 100,000: 300)\n", worst);
    return EXIT_SUCCESS;
}
