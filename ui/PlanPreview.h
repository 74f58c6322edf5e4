#pragma once
// The export's plan for Select Drive, worked out off the main thread: the
// dialog asks for the plan of a volume with the options it shows, and the
// answer to the latest question comes back on the main thread. A plan of a
// large library or a slow player thus never holds up the window, and a
// question asked while another is being answered makes that one's answer
// go unshown.

#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "database/LibraryPath.h"
#include "device_export/ExportPlan.h"

namespace orvanta {

class TPlanPreview {
public:
    // The plan of the latest question, or the reason there is none.
    struct TAnswer {
        std::optional<TExportPlan> Plan;
        std::string Failure;
    };
    using TShow = std::function<void(const TAnswer&)>;

    // Show runs on the main thread, in the event loop of Context, and only
    // while Context lives.
    TPlanPreview(TLibraryLocation Library, QObject& Context, TShow Show);
    // Waits for a plan under way.
    ~TPlanPreview();
    TPlanPreview(const TPlanPreview&) = delete;
    TPlanPreview& operator=(const TPlanPreview&) = delete;

    // The plan of an export to Destination with Options; an earlier question
    // not yet answered is dropped.
    void Ask(const std::string& Destination, const TExportPlanOptions& Options);

private:
    struct TQuestion {
        std::string Destination;
        TExportPlanOptions Options;
        unsigned long long Number = 0;
    };
    void Work(const std::stop_token& Stop);

    TLibraryLocation FLibrary;
    QObject& FContext;
    TShow FShow;
    std::mutex FMutex;
    std::condition_variable_any FAsked;
    std::optional<TQuestion> FQuestion;
    unsigned long long FLatest = 0;
    std::jthread FWorker;  // last: joined before the rest goes
};

}  // namespace orvanta
