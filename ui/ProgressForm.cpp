#include "ui/ProgressForm.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

#include "device_export/CreateDB.h"
#include "import/JobReport.h"
#include "ui/Application.h"
#include "ui/DriveSelect.h"
#include "ui/Main.h"
#include "ui/ProgressLabel.h"
#include "ui/QtText.h"
#include "ui/QueuedCall.h"

namespace orvanta {

namespace {

const QSize kClientSize(465, 97);

}  // namespace

// The job's progress sink: every report is queued to the dialog on the main
// thread and the worker goes on without waiting. Queued calls to one object
// from one thread arrive in the order they were made.
class TForm3::TQueuedProgress : public TExportProgress {
public:
    TQueuedProgress(TForm3& Form, int Job) : FForm(Form), FJob(Job) {}

    void SetLabelText(const std::string& Text) override {
        Queue([Text](TForm3& form, int job) { form.ShowLabelText(job, Text); });
    }
    void StepIt() override {
        Queue([](TForm3& form, int job) { form.ShowStep(job); });
    }
    void SetPosition(int Position) override {
        Queue([Position](TForm3& form, int job) { form.ShowPosition(job, Position); });
    }
    void SetMax(int Max) override {
        Queue([Max](TForm3& form, int job) { form.ShowMax(job, Max); });
    }
    void Completed() override {
        Queue([](TForm3& form, int job) { form.ShowCompleted(job); });
    }
    void Failed(const std::string& Message) override {
        Queue([Message](TForm3& form, int job) { form.ShowFailed(job, Message); });
    }

private:
    template <typename Change>
    void Queue(Change change) {
        QueueToForm(FForm, FJob, change);
    }

    TForm3& FForm;
    int FJob;
};

struct TForm3::TJob {
    // The worker reports to Progress until it ends, so it goes first.
    std::unique_ptr<TQueuedProgress> Progress;
    std::unique_ptr<Thread1> Worker;

    ~TJob() { Worker.reset(); }
};

TForm3::TForm3(TMainForm& MainForm, TForm2& SelectDrive, TLibraryLocation Library)
    : TDialogForm(QStringLiteral("Creating Database..."), kClientSize),
      FMainForm(MainForm),
      FSelectDrive(SelectDrive),
      FLibrary(std::move(Library)) {
    // File names and error texts are shown as they are, never as markup.
    Label1 = new TProgressLabel(this);
    Label1->setIndent(3);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setMinimumHeight(25);
    ProgressBar1->setTextVisible(false);
    ErrorLabel = new QLabel(this);
    ErrorLabel->setTextFormat(Qt::PlainText);
    ErrorLabel->setWordWrap(true);
    ErrorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CancelBTN = new QPushButton(QStringLiteral("Cancel"), this);
    SetEscapeButton(CancelBTN);
    connect(CancelBTN, &QPushButton::clicked, this, [this] { RunHandler([this] { CancelBTNClick(); }); });

    // The label, the bar below it, a failure's text below that while there is
    // one, and Cancel at the bottom right; the dialog is as high as they need.
    QVBoxLayout* layout = ColumnLayout(7);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(ErrorLabel);
    AddButtonRow(*layout, {CancelBTN}, 6);
    ResetToDesign();
}

TForm3::~TForm3() {
    // Join the worker while this dialog, which its reports are queued to, lives.
    FJob.reset();
}

void TForm3::ResetToDesign() {
    Label1->clear();
    Label1->setToolTip(QString());
    ProgressBar1->setRange(0, 4);
    ProgressBar1->setValue(0);
    FStep = 1;
    ErrorLabel->clear();
    ErrorLabel->hide();
    FitToContents();
}

void TForm3::CreateDB() {
    const std::string destination = FSelectDrive.GetDrive();
    const int id = FLastJob + 1;
    auto job = std::make_unique<TJob>();
    job->Progress = std::make_unique<TQueuedProgress>(*this, id);
    job->Worker = std::make_unique<Thread1>(*job->Progress, FLibrary);
    ResetToDesign();
    // Start refuses an empty destination and a second export while one runs;
    // the Select Drive dialog then stays open for another choice.
    job->Worker->Start(destination, TExportOptions{.ChangedOnly = FSelectDrive.CopyOnlyChanged()});
    FDestination = destination;
    FLastJob = id;
    FCurrentJob = id;
    FJob = std::move(job);  // an earlier job has written its last byte by now
    ShowAbove(FMainForm);
    FSelectDrive.hide();
}

void TForm3::CancelBTNClick() {
    if (JobRunning() && FJob) {
        FJob->Worker->Terminate();
        FMainForm.ShowOutcome("Export to " + DestinationText() + " stopped.");
    }
    FCurrentJob = 0;  // what the stopped job still reports is not shown
    FMainForm.EndBusy();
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
    if (FJob) FJob->Worker->Wait();
}

void TForm3::StepIt() { ProgressBar1->setValue(std::min(ProgressBar1->value() + FStep, ProgressBar1->maximum())); }

void TForm3::ShowLabelText(int job, const std::string& text) {
    if (job != FCurrentJob) return;
    Label1->setText(MessageText(text));
    Label1->setToolTip(Label1->text());  // whole, where the label has to shorten it
}

void TForm3::ShowStep(int job) {
    if (job == FCurrentJob) StepIt();
}

void TForm3::ShowPosition(int job, int position) {
    if (job == FCurrentJob) ProgressBar1->setValue(position);
}

void TForm3::ShowMax(int job, int max) {
    if (job == FCurrentJob) ProgressBar1->setMaximum(max);
}

std::string TForm3::DestinationText() const {
    std::string folder = FDestination;
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

void TForm3::ShowCompleted(int job) {
    if (job != FCurrentJob) return;
    FCurrentJob = 0;
    // The job's report of its end is the last thing it does: its counts are
    // final once it is joined.
    FJob->Worker->Wait();
    const int copied = FJob->Worker->CopiedSongs();
    const int skipped = FJob->Worker->SkippedSongs();
    std::string outcome =
        "Export complete: " +
        CountOf(static_cast<std::size_t>(copied) + static_cast<std::size_t>(skipped), "song", "songs") + " to " +
        DestinationText();
    if (skipped > 0) outcome += " (" + std::to_string(copied) + " copied, " + std::to_string(skipped) + " unchanged)";
    FMainForm.ShowOutcome(outcome + ".");
    FMainForm.EndBusy();
    hide();
}

void TForm3::ShowFailed(int job, const std::string& message) {
    if (job != FCurrentJob) return;
    // The job reports nothing after its failure.
    FCurrentJob = 0;
    FMainForm.ShowOutcome("Export to " + DestinationText() + " failed.");
    if (!isVisible()) {
        // The user closed the dialog while the job ran: nothing else would
        // ever give the main window back.
        FMainForm.EndBusy();
        ReportError(message);
        return;
    }
    // The failure stays in the dialog until Cancel.
    ErrorLabel->setText(MessageText(message));
    ErrorLabel->show();
    FitToContents();
}

}  // namespace orvanta
