#include "import/SongJob.h"

#include <system_error>

#include "import/TagReading.h"
#include "platform/MediaLength.h"
#include "tags/ID3Engine.h"

namespace orvanta {

TSongJob::TSongJob(TSongJobEvents& Events) : FEvents(Events) {}

TSongJob::~TSongJob() {
    Stop();
    // Destroyed from its own Ended: the worker has nothing left to do.
    if (FWorker.joinable() && FWorker.get_id() == std::this_thread::get_id()) FWorker.detach();
    Wait();
}

void TSongJob::Start(TWork Work) {
    if (FRunning.exchange(true)) throw ESongJobError("A job over the library's songs is still running.");
    if (FWorker.joinable() && FWorker.get_id() == std::this_thread::get_id()) {
        FRunning = false;
        throw ESongJobError("A job cannot start another from its own report.");
    }
    // The previous worker, if any, has made its last call by now or is about to.
    Wait();
    FStop = false;
    try {
        FWorker = std::thread([this, work = std::move(Work)] { Run(work); });
    } catch (const std::system_error& error) {
        FRunning = false;
        throw ESongJobError(std::string("Cannot start the job: ") + error.what());
    }
}

void TSongJob::Stop() { FStop = true; }

void TSongJob::Wait() {
    if (FWorker.joinable() && FWorker.get_id() != std::this_thread::get_id()) FWorker.join();
}

void TSongJob::Run(const TWork& Work) {
    std::string failure;
    try {
        // The worker's own tools: an engine and a media service are used by
        // one thread at a time.
        const auto engine = ImportTagEngine();
        TMpg123MediaLength media;
        Work(*engine, media, FEvents, FStop);
    } catch (const std::exception& error) {
        failure = error.what();
        if (failure.empty()) failure = "The job failed for an unknown reason.";
    } catch (...) {
        failure = "The job failed for an unknown reason.";
    }
    FRunning = false;
    try {
        FEvents.Ended(failure);
    } catch (...) {
        // Nothing is left to tell it to.
    }
}

}  // namespace orvanta
