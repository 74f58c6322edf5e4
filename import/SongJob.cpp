#include "import/SongJob.h"

#include <utility>

#include "import/TagReading.h"
#include "platform/MediaLength.h"
#include "tags/ID3Engine.h"

namespace orvanta {

namespace {

constexpr const char* kUnknownFailure = "The job failed for an unknown reason.";

}  // namespace

TSongJob::TSongJob(TSongJobEvents& Events) : FEvents(Events) {}

// The worker asks a running work to stop and joins it.
TSongJob::~TSongJob() = default;

void TSongJob::Start(TWork Work) {
    const bool started = FWorker.Start([this, work = std::move(Work)](const std::stop_token& Stop) { Run(work, Stop); },
                                       [this] {
                                           // Ended may destroy this job: it gets a copy.
                                           const std::exception_ptr failure = FFailure;
                                           FEvents.Ended(failure);
                                       });
    if (!started) throw ESongJobError("A job over the library's songs is still running.");
}

void TSongJob::Run(const TWork& Work, const std::stop_token& Stop) {
    std::exception_ptr failure;
    try {
        // The worker's own tools: an engine and a media service are used by
        // one thread at a time.
        const auto engine = ImportTagEngine();
        TMpg123MediaLength media;
        Work(*engine, media, FEvents, Stop);
    } catch (const std::exception& error) {
        failure =
            *error.what() != '\0' ? std::current_exception() : std::make_exception_ptr(ESongJobError(kUnknownFailure));
    } catch (...) {
        failure = std::make_exception_ptr(ESongJobError(kUnknownFailure));
    }
    FFailure = failure;
}

}  // namespace orvanta
