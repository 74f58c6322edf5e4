#pragma once
// The frame of the program's two progress dialogs, the export's and that of
// the jobs over many songs: a one-line label, a bar and Cancel, and the job
// the dialog shows. Jobs are numbered, and what a job still reports once the
// dialog no longer shows it (after Cancel, or when a later job runs) is
// dropped on arrival.

#include <QMetaObject>

#include <initializer_list>
#include <utility>

#include "ui/Application.h"
#include "ui/DialogForm.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace orvanta {

class TJobProgressForm : public TDialogForm {
    Q_OBJECT

public:
    TJobProgressForm(IDialogOwner& Owner, const QString& Caption, QSize ClientSize);

    // True from the start of a job until its end has been shown, or Cancel.
    bool JobRunning() const { return FShownJob != 0; }
    // Whether the reports of Job are shown.
    bool Shows(int Job) const { return Job != 0 && Job == FShownJob; }

    virtual void CancelBTNClick() = 0;

    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QPushButton* CancelBTN;

protected:
    // A job's worker and the sink that it reports to, made for the dialog
    // Target and the job number Job. The sink is made first and goes last:
    // the worker reports to it until it has been joined.
    template <typename SinkType, typename WorkerType>
    struct TShownJob {
        template <typename Form, typename... WorkerArguments>
        TShownJob(Form& Target, int Job, WorkerArguments&&... Arguments)
            : Reports(Target, Job), Worker(Reports, std::forward<WorkerArguments>(Arguments)...) {}

        SinkType Reports;
        WorkerType Worker;
    };

    // The dialog's controls top to bottom, 7 pixels apart, then Cancel at the
    // bottom right.
    void LayOut(std::initializer_list<QWidget*> Rows);

    // The number of the next job.
    int NextJob() const { return FLastJob + 1; }
    // From now on the reports of Job are shown.
    void ShowJob(int Job) { FLastJob = FShownJob = Job; }
    // The reports of the job shown that are still on their way are dropped.
    void StopShowingJob() { FShownJob = 0; }

    // Carries a report of Job from the worker over to Target on the main
    // thread, without waiting for it; reports arrive in the order they were
    // made (queued calls to one object from one thread keep their order).
    // Call runs only while Target still shows Job; an error in it is shown
    // in an error box.
    template <typename Form, typename Change>
    static void QueueReport(Form& Target, int Job, Change Call) {
        Form* form = &Target;
        QMetaObject::invokeMethod(
            form,
            [form, Job, Call] {
                RunHandler([&] {
                    if (form->Shows(Job)) Call(*form);
                });
            },
            Qt::QueuedConnection);
    }

private:
    int FLastJob = 0;
    int FShownJob = 0;  // 0 for none
};

}  // namespace orvanta
