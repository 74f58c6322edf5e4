#pragma once
// A job over many songs on a worker thread of its own: an import, a save of
// edited tags, an update from the files. The worker has a tag engine and a
// media service of its own, set up as the main window's (a tag only at the
// start of a file; an ID3v1 record written only where a save finds one), and
// a stop request that the work reads between songs. It never touches a
// window: it tells its TSongJobEvents what happens, from the worker thread.

#include <exception>
#include <functional>
#include <stop_token>
#include <string>

#include "common/Exception.h"
#include "import/FolderImport.h"
#include "platform/Worker.h"

namespace orvanta {

class TID3Engine;
class IMediaLength;

class ESongJobError : public Exception {
public:
    using Exception::Exception;
};

// What the worker reports: the progress of the work (TImportProgress, as the
// work calls it) and its end. An implementation hands each call on to its own
// thread and returns without waiting; it must not call Start or Wait.
class TSongJobEvents : public TImportProgress {
public:
    // The work has returned (no Failure) or raised Failure, as it was
    // raised, so that its kind and all it tells reach the user; the worker's
    // last call.
    virtual void Ended(std::exception_ptr Failure) = 0;
};

class TSongJob {
public:
    using TWork = std::function<void(TID3Engine& Engine, IMediaLength& Media, TImportProgress& Progress,
                                     const std::stop_token& Stop)>;

    // Events must outlive the worker (see Wait and the destructor).
    explicit TSongJob(TSongJobEvents& Events);
    // Asks a running job to stop and waits for its worker to end.
    ~TSongJob();
    TSongJob(const TSongJob&) = delete;
    TSongJob& operator=(const TSongJob&) = delete;

    // Runs Work at once on a new worker thread. Raises ESongJobError, and
    // starts nothing, while the work of an earlier Start still runs.
    void Start(TWork Work);

    // Asks the work to stop; it sees the request before its next song.
    void Stop() { FWorker.RequestStop(); }
    bool StopRequested() const { return FWorker.StopRequested(); }
    // The stop request of the current work, for a watcher on another thread.
    std::stop_token StopToken() const { return FWorker.StopToken(); }

    // True from Start until the work has ended; its Ended may still be on its
    // way to the events' thread.
    bool Running() const { return FWorker.Running(); }

    // Waits until the worker has ended; nothing when there is none.
    void Wait() { FWorker.Join(); }

private:
    void Run(const TWork& Work, const std::stop_token& Stop);

    TSongJobEvents& FEvents;
    // Written by the work, read by the report of its end; both on the worker.
    std::exception_ptr FFailure;
    // Last, so that it is joined before anything the work uses goes.
    TWorker FWorker;
};

}  // namespace orvanta
