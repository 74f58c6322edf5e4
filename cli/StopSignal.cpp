#include "cli/StopSignal.h"

#include <atomic>
#include <csignal>

namespace orvanta {

namespace {

// A signal handler may touch nothing but a lock-free atomic.
std::atomic<bool> gStopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

struct sigaction gPreviousAction {};

extern "C" void OnInterrupt(int) { gStopRequested.store(true); }

}  // namespace

TStopSignal::TStopSignal() {
    gStopRequested.store(false);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the next Ctrl-C takes the default action and ends the program.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, &gPreviousAction);
}

TStopSignal::~TStopSignal() { sigaction(SIGINT, &gPreviousAction, nullptr); }

bool TStopSignal::Requested() const { return gStopRequested.load(); }

}  // namespace orvanta
