// Times the main window's song filter on the offscreen platform: typing into
// the filter field, one key at a time, over the 100,000 songs of the window
// benchmarks (another count as the argument), each keystroke with the song
// list filtered and the window drawn once; then the same with the keys taken
// back one by one. Aim at 100,000 songs: at most 50 ms for every keystroke.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/Application.h"
#include "ui/SongListModel.h"
#include "ui/SortListViews.h"
#include "ui_window.h"

namespace orvanta {

namespace {

struct TTyping {
    const char* What;
    const char* Keys;
};

// What users type: a title's digits (few matches at the end), a word that
// every song holds (every row stays), a genre, and a text that no song holds.
constexpr TTyping kTypings[] = {
    {"title digits", "song 2654"},
    {"in every song", "song"},
    {"a genre", "genre 17"},
    {"in no song", "xyz"},
};

double KeystrokeMilliseconds(TMainForm& main, QLineEdit& filter, Qt::Key key, char text) {
    QElapsedTimer clock;
    clock.start();
    if (key == Qt::Key_Backspace)
        QTest::keyClick(&filter, Qt::Key_Backspace);
    else
        QTest::keyClick(&filter, text);
    main.repaint();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    TOrvantaApplication application(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : kUiSongs;
    const TUiBenchWindow window(count);
    TMainForm& main = window.Main();
    if (main.Songs().Count() != count) {
        std::fprintf(stderr, "the window showed %d of %d songs\n", main.Songs().Count(), count);
        return EXIT_FAILURE;
    }
    QLineEdit& filter = *main.SongFilter;

    double worst = 0;
    std::printf("%-14s %-9s %10s %10s %12s\n", "typing", "keys", "mean ms", "max ms", "rows at end");
    for (const TTyping& typing : kTypings) {
        std::vector<double> typed;
        for (const char* key = typing.Keys; *key != '\0'; ++key)
            typed.push_back(KeystrokeMilliseconds(main, filter, Qt::Key_unknown, *key));
        const int rows = main.Songs().Count();
        std::vector<double> erased;
        while (!filter.text().isEmpty()) erased.push_back(KeystrokeMilliseconds(main, filter, Qt::Key_Backspace, 0));
        if (main.Songs().Count() != count) {
            std::fprintf(stderr, "an empty filter showed %d songs\n", main.Songs().Count());
            return EXIT_FAILURE;
        }
        for (const auto& [keys, times] : {std::pair{"typed", &typed}, std::pair{"erased", &erased}}) {
            double sum = 0;
            for (const double ms : *times) sum += ms;
            const double max = *std::max_element(times->begin(), times->end());
            worst = std::max(worst, max);
            std::printf("%-14s %-9s %10.1f %10.1f %12d\n", typing.What, keys, sum / static_cast<double>(times->size()),
                        max, keys == std::string_view("typed") ? rows : count);
        }
    }
    std::printf("slowest keystroke over %d songs: %8.1f ms (aim: 50)\n", count, worst);
    return EXIT_SUCCESS;
}
