#include "ui/SongJobForm.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <mutex>
#include <utility>

#include "ui/ProgressLabel.h"
#include "ui/QtText.h"

namespace orvanta {

namespace {

const QSize kClientSize(465, 120);

QString Caption(TSongJobKind kind) {
    switch (kind) {
        case TSongJobKind::Import: return QStringLiteral("Importing Songs");
        case TSongJobKind::SaveTags: return QStringLiteral("Saving Tags");
        case TSongJobKind::Update: return QStringLiteral("Updating from Files");
    }
    return QString();
}

}  // namespace

// The job's reports, queued to the dialog on the main thread; the worker goes
// on without waiting. Of the songs' reports only the latest is kept while one
// is on its way, so that a fast import does not flood the main thread: the
// dialog shows the song under way, not every song it passed.
class TSongJobForm::TQueuedEvents : public TSongJobEvents {
public:
    TQueuedEvents(TSongJobForm& Form, int Job) : FForm(Form), FJob(Job) {}

    void Found(int Count) override {
        Queue([Count](TSongJobForm& form) { form.ShowFound(Count); });
    }
    void Importing(int Done, const std::string& Shown) override {
        {
            const std::lock_guard lock(FLatest->Mutex);
            FLatest->Done = Done;
            FLatest->Shown = Shown;
            if (FLatest->Pending) return;
            FLatest->Pending = true;
        }
        Queue([latest = FLatest](TSongJobForm& form) {
            int done = 0;
            std::string shown;
            {
                const std::lock_guard lock(latest->Mutex);
                done = latest->Done;
                shown = latest->Shown;
                latest->Pending = false;
            }
            form.ShowImporting(done, shown);
        });
    }
    void Ended(std::exception_ptr Failure) override {
        Queue([failure = std::move(Failure)](TSongJobForm& form) { form.ShowEnded(failure); });
    }

private:
    template <typename Change>
    void Queue(Change change) {
        QueueReport(FForm, FJob, change);
    }

    // The song under way, as the worker last reported it.
    struct TLatest {
        std::mutex Mutex;
        int Done = 0;
        std::string Shown;
        bool Pending = false;  // a call that shows it is on its way
    };

    TSongJobForm& FForm;
    int FJob;
    std::shared_ptr<TLatest> FLatest = std::make_shared<TLatest>();
};

TSongJobForm::TSongJobForm(IDialogOwner& Owner) : TJobProgressForm(Owner, Caption(TSongJobKind::Import), kClientSize) {
    FileLabel = new TProgressLabel(this);
    FileLabel->setIndent(3);
    // The count, the file under way, the bar, and Cancel at the bottom right.
    LayOut({Label1, FileLabel, ProgressBar1});
    FitToContents();
}

// The job goes first, while this dialog, which its reports are queued to,
// still lives.
TSongJobForm::~TSongJobForm() = default;

void TSongJobForm::Run(TSongJobKind Kind, TSongJob::TWork Work, std::function<void(std::exception_ptr)> Ended) {
    if (JobRunning()) throw ESongJobError("A job over the library's songs is still running.");
    // The earlier job has handed over its end: nothing of it is queued any more.
    FJob.reset();
    const int id = NextJob();
    auto job = std::make_unique<TJob>(*this, id);
    FKind = Kind;
    FFound = -1;
    FDone = 0;
    setWindowTitle(Caption(Kind));
    FileLabel->clear();
    FileLabel->setToolTip(QString());
    ProgressBar1->setRange(0, 0);  // busy until the job has counted its files
    CancelBTN->setEnabled(true);
    ShowCount();
    job->Worker.Start(std::move(Work));
    ShowJob(id);
    FEnded = std::move(Ended);
    FJob = std::move(job);
    ShowAbove();
}

void TSongJobForm::CancelBTNClick() {
    if (!JobRunning()) {
        hide();
        return;
    }
    // The job ends after the song under way; its end is handed over as usual.
    FJob->Worker.Stop();
    CancelBTN->setEnabled(false);
    Label1->setText(QStringLiteral("Stopping after the current file..."));
}

std::stop_token TSongJobForm::JobStopToken() const { return FJob ? FJob->Worker.StopToken() : std::stop_token(); }

void TSongJobForm::CloseBoxClick() { CancelBTNClick(); }

void TSongJobForm::ShowCount() {
    if (FJob && FJob->Worker.StopRequested()) return;  // "Stopping" stays
    QString text;
    if (FFound < 0)
        text = FKind == TSongJobKind::Import ? QStringLiteral("Looking for MP3 files...")
                                             : QStringLiteral("Reading the library...");
    else
        text = QStringLiteral("%1 of %2 files done").arg(FDone).arg(FFound);
    Label1->setText(text);
}

void TSongJobForm::ShowFound(int Count) {
    FFound = Count;
    ProgressBar1->setRange(0, std::max(Count, 1));
    ProgressBar1->setValue(0);
    ShowCount();
}

void TSongJobForm::ShowImporting(int Done, const std::string& Shown) {
    FDone = Done;
    ProgressBar1->setValue(std::min(Done, ProgressBar1->maximum()));
    FileLabel->setText(FileNameText(Shown));
    FileLabel->setToolTip(FileLabel->text());  // whole, where the label has to shorten it
    ShowCount();
}

void TSongJobForm::ShowEnded(std::exception_ptr Failure) {
    StopShowingJob();
    // The worker has made its last call: what it wrote is complete.
    FJob->Worker.Wait();
    hide();
    const auto ended = std::move(FEnded);
    FEnded = nullptr;
    if (ended) ended(std::move(Failure));
}

}  // namespace orvanta
