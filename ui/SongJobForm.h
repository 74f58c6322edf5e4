#pragma once
// The progress dialog of the jobs over many songs (an import, a save of
// edited tags, an update from the files): files done of files found, the
// current file's name, and Cancel, which stops the job after the song under
// way. The job runs on its own worker thread while the main window stays
// responsive; its end is handed to the caller on the main thread.

#include <exception>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

#include "import/SongJob.h"
#include "ui/JobProgressForm.h"

namespace orvanta {

enum class TSongJobKind { Import, SaveTags, Update };

class TSongJobForm : public TJobProgressForm {
    Q_OBJECT

public:
    explicit TSongJobForm(IDialogOwner& Owner);
    // Stops a job that still runs and waits for it.
    ~TSongJobForm() override;

    // Shows this dialog and runs Work on a worker thread. When the work has
    // ended, the dialog hides and Ended runs on the main thread with the
    // work's failure (none when it returned); whatever the work wrote is
    // complete by then. Raises, and starts nothing, while a job runs.
    void Run(TSongJobKind Kind, TSongJob::TWork Work, std::function<void(std::exception_ptr Failure)> Ended);
    void CancelBTNClick() override;

    // The stop request of the job shown, for a watcher on another thread.
    std::stop_token JobStopToken() const;

    QLabel* FileLabel;  // the file under way; Label1 holds the files done of files found

protected:
    void CloseBoxClick() override;

private:
    class TQueuedEvents;
    using TJob = TShownJob<TQueuedEvents, TSongJob>;

    // The job's reports, carried out on the main thread in the order issued.
    void ShowFound(int Count);
    void ShowImporting(int Done, const std::string& Shown);
    void ShowEnded(std::exception_ptr Failure);
    void ShowCount();

    TSongJobKind FKind = TSongJobKind::Import;
    int FFound = -1;  // none while the job has not counted its files yet
    int FDone = 0;
    std::function<void(std::exception_ptr)> FEnded;
    std::unique_ptr<TJob> FJob;
};

}  // namespace orvanta
