#include "platform/Worker.h"

#include <future>
#include <system_error>
#include <utility>

namespace orvanta {

TWorker::~TWorker() {
    FThread.request_stop();
    // Destroyed from its own report: joining would wait for itself, and the
    // thread touches nothing of this object after the report.
    if (FThread.joinable() && OnOwnThread()) FThread.detach();
    // Otherwise std::jthread's destructor joins.
}

bool TWorker::Start(TWork Work, TReport Report) {
    if (FRunning.exchange(true)) return false;
    if (OnOwnThread()) {
        FRunning = false;
        throw EWorkerError("A job cannot start another from its own report.");
    }
    // The previous thread, if any, has done its work and at most still reports.
    Join();
    // The new thread waits until it is this worker's: a stop that its work
    // requests at once would otherwise reach the thread it replaces.
    std::promise<void> placed;
    try {
        FThread = std::jthread([this, work = std::move(Work), report = std::move(Report),
                                placed = placed.get_future()](const std::stop_token& Stop) {
            placed.wait();
            work(Stop);
            FRunning = false;
            if (!report) return;
            try {
                report();
            } catch (...) {
                // Nothing is left to tell it to.
            }
        });
    } catch (const std::system_error& error) {
        FRunning = false;
        throw EWorkerError(std::string("Cannot start the job: ") + error.what());
    }
    placed.set_value();
    return true;
}

void TWorker::RequestStop() { FThread.request_stop(); }

bool TWorker::StopRequested() const { return FThread.get_stop_token().stop_requested(); }

void TWorker::Join() {
    if (FThread.joinable() && !OnOwnThread()) FThread.join();
}

}  // namespace orvanta
