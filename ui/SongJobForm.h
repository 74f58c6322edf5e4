#pragma once
// The progress dialog of the jobs over many songs (an import, a save of
// edited tags, an update from the files): files done of files found, the
// current file's name, and Cancel, which stops the job after the song under
// way. The job runs on its own worker thread while the main window stays
// responsive; its end is handed to the caller on the main thread.

#include <functional>
#include <memory>
#include <string>

#include "import/SongJob.h"
#include "ui/DialogForm.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace orvanta {

class TMainForm;

enum class TSongJobKind { Import, SaveTags, Update };

class TSongJobForm : public TDialogForm {
    Q_OBJECT

public:
    explicit TSongJobForm(TMainForm& MainForm);
    // Stops a job that still runs and waits for it.
    ~TSongJobForm() override;

    // Shows this dialog and runs Work on a worker thread. When the work has
    // ended, the dialog hides and Ended runs on the main thread with the
    // work's failure (empty when it returned); whatever the work wrote is
    // complete by then. Raises, and starts nothing, while a job runs.
    void Run(TSongJobKind Kind, TSongJob::TWork Work, std::function<void(const std::string& Failure)> Ended);
    void CancelBTNClick();

    // True from Run until the job's end has been handed over.
    bool JobRunning() const { return FCurrentJob != 0; }

    QLabel* Label1;     // files done of files found
    QLabel* FileLabel;  // the file under way
    QProgressBar* ProgressBar1;
    QPushButton* CancelBTN;

protected:
    void CloseBoxClick() override;

private:
    class TQueuedEvents;
    struct TJob;

    // The job's reports, carried out on the main thread in the order issued;
    // those of a job that is no longer the current one are dropped.
    void ShowFound(int job, int count);
    void ShowImporting(int job, int done, const std::string& shown);
    void ShowEnded(int job, const std::string& failure);
    void ShowCount();

    TMainForm& FMainForm;
    TSongJobKind FKind = TSongJobKind::Import;
    int FFound = -1;  // none while the job has not counted its files yet
    int FDone = 0;
    int FLastJob = 0;
    int FCurrentJob = 0;  // 0 for none
    std::function<void(const std::string&)> FEnded;
    std::unique_ptr<TJob> FJob;
};

}  // namespace orvanta
