// Times the main window's real song list on the offscreen platform: the
// refresh of a library of 100,000 songs (10 songs per artist, 8 per album,
// 200 genres) into the window, drawn once, and a sort by each column, drawn
// once. Aims: the refresh in 1 s or less, each sort in 0.3 s or less.

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ui/Application.h"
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
bool Sorted(TSortListView& list) {
    for (int row = 1; row < list.Rows().Count(); ++row)
        if (list.CompareWithHandler(list.Rows().Row(row - 1), list.Rows().Row(row)) > 0) return false;
    return true;
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    TOrvantaApplication application(argc, argv);
    const TUiBenchWindow window;
    TMainForm& main = window.Main();

    const double refresh = Milliseconds(main, [&] { main.UpdateDatabaseView(); });
    if (main.SongList->Rows().Count() != kUiSongs) {
        std::fprintf(stderr, "the refresh showed %d of %d songs\n", main.SongList->Rows().Count(), kUiSongs);
        return EXIT_FAILURE;
    }
    std::printf("refresh of %d songs into the window: %8.1f ms (aim: 1000)\n", kUiSongs, refresh);

    double worst = 0;
    for (int column = 0; column < main.SongList->ColumnCount(); ++column) {
        for (const char* direction : {"ascending", "descending"}) {
            const double sort = Milliseconds(main, [&] { main.SongList->HeaderClick(column); });
            if (!Sorted(*main.SongList)) {
                std::fprintf(stderr, "column %d is not sorted\n", column);
                return EXIT_FAILURE;
            }
            worst = std::max(worst, sort);
            std::printf("sort by %-7s %-10s: %8.1f ms\n",
                        main.SongList->ColumnCaption(column).trimmed().toStdString().c_str(), direction, sort);
        }
    }
    std::printf("slowest sort: %8.1f ms (aim: 300)\n", worst);
    return EXIT_SUCCESS;
}
