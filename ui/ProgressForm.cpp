#include "ui/ProgressForm.h"

#include "device_export/ExportPlan.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "import/JobReport.h"
#include "ui/QtText.h"

namespace orvanta {

namespace {

const QSize kClientSize(465, 97);

// A count of the job's, which is never below 0, as CountText takes it.
std::size_t Count(int Number) { return static_cast<std::size_t>(std::max(Number, 0)); }

// The label of the job's copy phase; every later label names a song.
const std::string kCopyingLabel = "Copying Files:";

}  // namespace

// The job's progress sink: every report is queued to the dialog on the main
// thread and the worker goes on without waiting.
class TForm3::TQueuedProgress : public TExportProgress {
public:
    TQueuedProgress(TForm3& Form, int Job) : FForm(Form), FJob(Job) {}

    void SetLabelText(const std::string& Text) override {
        Queue([Text](TForm3& form) { form.ShowLabelText(Text); });
    }
    void StepIt() override {
        Queue([](TForm3& form) { form.StepIt(); });
    }
    void SetPosition(int Position) override {
        Queue([Position](TForm3& form) { form.ShowPosition(Position); });
    }
    void SetMax(int Max) override {
        Queue([Max](TForm3& form) { form.ShowMax(Max); });
    }
    void Completed() override {
        Queue([](TForm3& form) { form.ShowCompleted(); });
    }
    void Failed(const std::string& Message) override {
        Queue([Message](TForm3& form) { form.ShowFailed(Message); });
    }

private:
    template <typename Change>
    void Queue(Change change) {
        QueueReport(FForm, FJob, change);
    }

    TForm3& FForm;
    int FJob;
};

TForm3::TForm3(IDialogOwner& Owner, TLibraryLocation Library)
    : TJobProgressForm(Owner, QStringLiteral("Creating Database..."), kClientSize), FLibrary(std::move(Library)) {
    ErrorLabel = new QLabel(this);
    ErrorLabel->setTextFormat(Qt::PlainText);
    ErrorLabel->setWordWrap(true);
    ErrorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label, the bar below it, a failure's text below that while there is
    // one, and Cancel at the bottom right; the dialog is as high as they need.
    LayOut({Label1, ProgressBar1, ErrorLabel});
    FStopWatch = new QTimer(this);
    FStopWatch->setInterval(50);
    connect(FStopWatch, &QTimer::timeout, this, [this] { RunHandler([this] { ShowStopped(); }); });
    ResetToDesign();
}

// The job goes first, while this dialog, which its reports are queued to,
// still lives.
TForm3::~TForm3() = default;

void TForm3::ResetToDesign() {
    FStopWatch->stop();
    FLabelText.clear();
    FCopying = false;
    FSongCount = 0;
    Label1->clear();
    Label1->setToolTip(QString());
    CancelBTN->setText(QStringLiteral("Cancel"));
    ProgressBar1->setRange(0, 4);
    ProgressBar1->setValue(0);
    FStep = 1;
    ErrorLabel->clear();
    ErrorLabel->hide();
    FitToContents();
}

void TForm3::CreateDB(const std::string& Destination, TExportOptions Options) {
    const int id = NextJob();
    auto job = std::make_unique<TJob>(*this, id, FLibrary);
    ResetToDesign();
    // Start refuses an empty destination and a second export while one runs.
    job->Worker.Start(Destination, std::move(Options));
    FDestination = Destination;
    ShowJob(id);
    FJob = std::move(job);  // an earlier job has written its last byte by now
    ShowAbove();
}

void TForm3::CancelBTNClick() {
    if (JobRunning() && FJob) {
        FJob->Worker.Terminate();
        // The job stops at its next check point; then the outcome says what
        // the player holds.
        Owner().ShowOutcome("Stopping the export to " + DestinationText() + "...");
        FStopWatch->start();
    }
    StopShowingJob();  // what the stopped job still reports is not shown
    Owner().EndBusy();
    hide();
}

void TForm3::CloseBoxClick() {
    // While the job runs the close box only hides the dialog; the job's end
    // then enables the main window. Once the job is over it is Cancel.
    if (JobRunning())
        hide();
    else
        CancelBTNClick();
}

void TForm3::WaitForJob() {
    if (FJob) FJob->Worker.Wait();
}

void TForm3::StepIt() {
    ProgressBar1->setValue(std::min(ProgressBar1->value() + FStep, ProgressBar1->maximum()));
    ShowLabel();
}

void TForm3::ShowLabelText(const std::string& Text) {
    FLabelText = Text;
    if (Text == kCopyingLabel) FCopying = true;
    ShowLabel();
}

void TForm3::ShowLabel() {
    QString text = MessageText(FLabelText);
    if (FCopying && FLabelText != kCopyingLabel) {
        text += QStringLiteral(" (%1 of %2)")
                    .arg(QString::fromStdString(CountText(Count(ProgressBar1->value()))),
                         QString::fromStdString(CountText(Count(ProgressBar1->maximum()))));
    }
    Label1->setText(text);
    Label1->setToolTip(text);  // whole, where the label has to shorten it
}

void TForm3::ShowPosition(int Position) {
    ProgressBar1->setValue(Position);
    ShowLabel();
}

void TForm3::ShowMax(int Max) {
    ProgressBar1->setMaximum(Max);
    if (FCopying) FSongCount = Max;
    ShowLabel();
}

void TForm3::ShowStopped() {
    if (!FJob || FJob->Worker.Running()) return;
    FStopWatch->stop();
    FJob->Worker.Wait();
    const std::string destination = DestinationText();
    const auto songs = [](int count) { return CountTextOf(Count(count), "song", "songs"); };
    const int copied = FJob->Worker.CopiedSongs();
    if (FJob->Worker.Completed()) {
        // Cancel came after the job's last check point: every song is there.
        Owner().ShowOutcome("Export complete: " + songs(copied + FJob->Worker.SkippedSongs()) + " to " + destination +
                            ".");
        return;
    }
    // A stopped job leaves the earlier index files; its copies are in place,
    // to be listed by the next export that completes.
    if (copied == 0) {
        Owner().ShowOutcome("Export to " + destination + " stopped: the player is as it was.");
        return;
    }
    const int done = copied + FJob->Worker.SkippedSongs();
    Owner().ShowOutcome("Export to " + destination + " stopped after " + CountText(Count(done)) + " of " +
                        songs(FSongCount) + ": the player still lists the songs of its last complete export.");
}

std::string TForm3::DestinationText() const {
    std::string folder = FDestination;
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

void TForm3::ShowCompleted() {
    StopShowingJob();
    // The job's report of its end is the last thing it does: its counts are
    // final once it is joined.
    FJob->Worker.Wait();
    const int copied = FJob->Worker.CopiedSongs();
    const int skipped = FJob->Worker.SkippedSongs();
    std::string outcome =
        "Export complete: " + CountTextOf(Count(copied + skipped), "song", "songs") + " to " + DestinationText();
    if (skipped > 0)
        outcome += " (" + CountText(Count(copied)) + " copied, " + CountText(Count(skipped)) + " unchanged)";
    outcome += ".";
    if (const int removed = FJob->Worker.RemovedSongs(); removed > 0)
        outcome += " Removed " + CountTextOf(Count(removed), "song", "songs") + " from the player.";
    if (const auto left_off = FJob->Worker.AlbumsLeftOff(); !left_off.empty()) {
        TExportPlan plan;
        plan.AlbumsLeftOff = left_off;
        outcome += " " + AlbumsLeftOffText(plan);
    }
    Owner().ShowOutcome(outcome);
    Owner().EndBusy();
    hide();
}

void TForm3::ShowFailed(const std::string& Message) {
    // The job reports nothing after its failure.
    StopShowingJob();
    Owner().ShowOutcome("Export to " + DestinationText() + " failed.");
    if (!isVisible()) {
        // The user closed the dialog while the job ran: nothing else would
        // ever give the main window back.
        Owner().EndBusy();
        ReportError(Message);
        return;
    }
    // The failure stays in the dialog until Close, which is all that is
    // left to do.
    ErrorLabel->setText(MessageText(Message));
    ErrorLabel->show();
    CancelBTN->setText(QStringLiteral("Close"));
    FitToContents();
}

}  // namespace orvanta
