/*
 * A worker thread answers the questions that Ask leaves in a single slot, FQuestion, so a newer
 * one overwrites one still waiting there. Work takes it out, makes the plan without holding FMutex
 * and queues the result to the thread of FContext. There the question's number is compared with
 * FLatest, which Ask raises, and a stale result is dropped.
 */
#include "ui/PlanPreview.h"

#include <memory>

#include "common/PathText.h"
#include "database/sqlite3dll.h"
#include "device_export/DestinationFolder.h"

namespace orvanta {

TPlanPreview::TPlanPreview(TLibraryLocation Library, QObject& Context, TShow Show)
    : FLibrary(std::move(Library)),
      FContext(Context),
      FShow(std::move(Show)),
      FWorker([this](const std::stop_token& Stop) { Work(Stop); }) {}

TPlanPreview::~TPlanPreview() {
    FWorker.request_stop();
    FAsked.notify_all();
}

void TPlanPreview::Ask(const std::string& Destination, const TExportPlanOptions& Options) {
    {
        std::lock_guard lock(FMutex);
        FQuestion = TQuestion{Destination, Options, ++FLatest};
    }
    FAsked.notify_all();
}

void TPlanPreview::Work(const std::stop_token& Stop) {
    for (;;) {
        TQuestion question;
        {
            std::unique_lock lock(FMutex);
            // A stop ends the loop only when no question is held; one still waiting is answered
            // first.
            if (!FAsked.wait(lock, Stop, [this] { return FQuestion.has_value(); })) return;
            question = std::move(*FQuestion);
            FQuestion.reset();
        }
        auto answer = std::make_shared<TAnswer>();
        // An error becomes an answer with an empty Plan, and the thread goes on to the next
        // question.
        try {
            TSqliteDatabase database(FLibrary.DatabasePath());
            const TDestinationFolder folder(WithTrailingSlash(question.Destination),
                                            TDestinationFolder::TExamineOnly{});
            answer->Plan = MakeExportPlan(database, folder, question.Options);
        } catch (const std::exception& error) {
            answer->Failure = error.what();
        }
        // Shown only while it answers the latest question.
        QMetaObject::invokeMethod(
            &FContext,
            [this, answer, number = question.Number] {
                bool latest = false;
                {
                    std::lock_guard lock(FMutex);
                    latest = number == FLatest;
                }
                // FMutex is released by now, so the handler may call Ask without a deadlock.
                if (latest) FShow(*answer);
            },
            Qt::QueuedConnection);
    }
}

}  // namespace orvanta
