#include "ui/SongJobForm.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <mutex>

#include "ui/Application.h"
#include "ui/Main.h"
#include "ui/ProgressLabel.h"
#include "ui/QtText.h"
#include "ui/QueuedCall.h"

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
        Queue([Count](TSongJobForm& form, int job) { form.ShowFound(job, Count); });
    }
    void Importing(int Done, const std::string& Shown) override {
        {
            const std::lock_guard lock(FLatest->Mutex);
            FLatest->Done = Done;
            FLatest->Shown = Shown;
            if (FLatest->Pending) return;
            FLatest->Pending = true;
        }
        Queue([latest = FLatest](TSongJobForm& form, int job) {
            int done = 0;
            std::string shown;
            {
                const std::lock_guard lock(latest->Mutex);
                done = latest->Done;
                shown = latest->Shown;
                latest->Pending = false;
            }
            form.ShowImporting(job, done, shown);
        });
    }
    void Ended(const std::string& Failure) override {
        Queue([Failure](TSongJobForm& form, int job) { form.ShowEnded(job, Failure); });
    }

private:
    // The dialog outlives this object's worker and drops the calls still
    // queued when it goes.
    template <typename Change>
    void Queue(Change change) {
        QueueToForm(FForm, FJob, change);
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

struct TSongJobForm::TJob {
    // The worker reports to Events until it ends, so they go last.
    std::unique_ptr<TQueuedEvents> Events;
    std::unique_ptr<TSongJob> Worker;

    ~TJob() { Worker.reset(); }
};

TSongJobForm::TSongJobForm(TMainForm& MainForm)
    : TDialogForm(Caption(TSongJobKind::Import), kClientSize), FMainForm(MainForm) {
    Label1 = new TProgressLabel(this);
    FileLabel = new TProgressLabel(this);
    for (QLabel* label : {Label1, FileLabel}) label->setIndent(3);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setMinimumHeight(25);
    ProgressBar1->setTextVisible(false);
    CancelBTN = new QPushButton(QStringLiteral("Cancel"), this);
    SetEscapeButton(CancelBTN);
    connect(CancelBTN, &QPushButton::clicked, this, [this] { RunHandler([this] { CancelBTNClick(); }); });

    // The count, the file under way, the bar, and Cancel at the bottom right.
    QVBoxLayout* layout = ColumnLayout(7);
    layout->addWidget(Label1);
    layout->addWidget(FileLabel);
    layout->addWidget(ProgressBar1);
    AddButtonRow(*layout, {CancelBTN}, 6);
    FitToContents();
}

TSongJobForm::~TSongJobForm() {
    // Join the worker while this dialog, which its reports are queued to, lives.
    FJob.reset();
}

void TSongJobForm::Run(TSongJobKind Kind, TSongJob::TWork Work, std::function<void(const std::string&)> Ended) {
    if (JobRunning()) throw ESongJobError("A job over the library's songs is still running.");
    // The earlier job has handed over its end: nothing of it is queued any more.
    FJob.reset();
    const int id = FLastJob + 1;
    auto job = std::make_unique<TJob>();
    job->Events = std::make_unique<TQueuedEvents>(*this, id);
    job->Worker = std::make_unique<TSongJob>(*job->Events);
    FKind = Kind;
    FFound = -1;
    FDone = 0;
    setWindowTitle(Caption(Kind));
    FileLabel->clear();
    FileLabel->setToolTip(QString());
    ProgressBar1->setRange(0, 0);  // busy until the job has counted its files
    CancelBTN->setEnabled(true);
    ShowCount();
    job->Worker->Start(std::move(Work));
    FLastJob = id;
    FCurrentJob = id;
    FEnded = std::move(Ended);
    FJob = std::move(job);
    ShowAbove(FMainForm);
}

void TSongJobForm::CancelBTNClick() {
    if (!JobRunning()) {
        hide();
        return;
    }
    // The job ends after the song under way; its end is handed over as usual.
    FJob->Worker->Stop();
    CancelBTN->setEnabled(false);
    Label1->setText(QStringLiteral("Stopping after the current file..."));
}

void TSongJobForm::CloseBoxClick() { CancelBTNClick(); }

void TSongJobForm::ShowCount() {
    if (FJob && FJob->Worker->StopRequested()) return;  // "Stopping" stays
    QString text;
    if (FFound < 0)
        text = FKind == TSongJobKind::Import ? QStringLiteral("Looking for MP3 files...")
                                             : QStringLiteral("Reading the library...");
    else
        text = QStringLiteral("%1 of %2 files done").arg(FDone).arg(FFound);
    Label1->setText(text);
}

void TSongJobForm::ShowFound(int job, int count) {
    if (job != FCurrentJob) return;
    FFound = count;
    ProgressBar1->setRange(0, std::max(count, 1));
    ProgressBar1->setValue(0);
    ShowCount();
}

void TSongJobForm::ShowImporting(int job, int done, const std::string& shown) {
    if (job != FCurrentJob) return;
    FDone = done;
    ProgressBar1->setValue(std::min(done, ProgressBar1->maximum()));
    FileLabel->setText(FileNameText(shown));
    FileLabel->setToolTip(FileLabel->text());  // whole, where the label has to shorten it
    ShowCount();
}

void TSongJobForm::ShowEnded(int job, const std::string& failure) {
    if (job != FCurrentJob) return;
    FCurrentJob = 0;
    // The worker has made its last call: what it wrote is complete.
    FJob->Worker->Wait();
    hide();
    const auto ended = std::move(FEnded);
    FEnded = nullptr;
    if (ended) ended(failure);
}

}  // namespace orvanta
