#pragma once
// The thread of a background job (the export, a job over many songs): one
// run at a time, its stop request handed to the work as a std::stop_token,
// and joined when the object goes. Every job of the program runs on one.
//
// A run has two parts on the worker thread: the work, then the report of its
// end. Between them the worker counts as idle, so that whoever hears the
// report may start the next run at once; the report is the worker's last
// act and may even destroy the object that owns the worker.

#include <atomic>
#include <functional>
#include <stop_token>
#include <thread>

#include "common/Exception.h"

namespace orvanta {

// A run that cannot start: one from the worker's own thread, or a thread the
// system refuses.
class EWorkerError : public Exception {
public:
    using Exception::Exception;
};

class TWorker {
public:
    // The work reads its stop request from the token; it must not raise.
    using TWork = std::function<void(const std::stop_token& Stop)>;
    // The report of the end; what it raises is dropped, nobody is left to hear it.
    using TReport = std::function<void()>;

    TWorker() = default;
    // Asks a running work to stop and waits for the thread to end; from the
    // worker's own report it lets the thread end by itself instead.
    ~TWorker();
    TWorker(const TWorker&) = delete;
    TWorker& operator=(const TWorker&) = delete;

    // Runs Work and then Report on a new thread, with a stop request of its
    // own. False, and nothing started, while an earlier work still runs.
    // Raises EWorkerError when called from the worker's own thread (a report
    // that starts its job again would wait for itself) or when no thread can
    // be made.
    [[nodiscard]] bool Start(TWork Work, TReport Report = {});

    // Asks the work to stop; it reads the request at its own check points.
    void RequestStop();
    bool StopRequested() const;
    // The current run's stop request, for a watcher on another thread.
    std::stop_token StopToken() const { return FThread.get_stop_token(); }

    // True from Start until the work has returned; its report may still run.
    bool Running() const { return FRunning.load(); }

    // Waits until the thread has ended. Nothing when there is none, or when
    // called from the worker's own thread.
    void Join();

private:
    bool OnOwnThread() const { return FThread.get_id() == std::this_thread::get_id(); }

    std::atomic<bool> FRunning{false};
    std::jthread FThread;
};

}  // namespace orvanta
