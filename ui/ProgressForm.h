#pragma once
// The progress dialog of the device export: starts the export job, shows
// what it reports and lets the user cancel it.

#include <memory>
#include <string>

#include "database/LibraryPath.h"
#include "device_export/CreateDB.h"
#include "ui/JobProgressForm.h"

class QTimer;

namespace orvanta {

class TForm3 : public TJobProgressForm {
    Q_OBJECT

public:
    // Exports the library at Library.
    TForm3(IDialogOwner& Owner, TLibraryLocation Library);
    // Stops a job that still runs and waits for it.
    ~TForm3() override;

    // Starts the export to Destination (the drive chosen in the Select Drive
    // dialog, which hides itself once this returns): shows this dialog and
    // runs the job on its own thread. Raises, and starts nothing, for an
    // empty destination or while an export runs.
    void CreateDB(const std::string& Destination, TExportOptions Options = {});
    void CancelBTNClick() override;

    // Waits until the job's worker has ended (its last reports may still be
    // queued for the main thread).
    void WaitForJob();

    // Advances the bar by its step, as the job asks.
    void StepIt();

    QLabel* ErrorLabel;

protected:
    void CloseBoxClick() override;

private:
    class TQueuedProgress;
    using TJob = TShownJob<TQueuedProgress, Thread1>;

    // The job's reports, carried out on the main thread in the order issued.
    void ShowLabelText(const std::string& Text);
    void ShowPosition(int Position);
    void ShowMax(int Max);
    void ShowCompleted();
    void ShowFailed(const std::string& Message);
    // The label as the job set it, with the place of the song under way
    // among the songs once the copies have begun: "(6,227 of 10,017)",
    // grouped as the locale groups numbers.
    void ShowLabel();
    // Once a stopped job has ended: what the player holds now.
    void ShowStopped();

    void ResetToDesign();
    // The destination as the outcome names it: without its trailing "/".
    std::string DestinationText() const;

    TLibraryLocation FLibrary;
    int FStep = 1;
    std::string FLabelText;
    bool FCopying = false;  // the job has begun to copy the songs
    int FSongCount = 0;
    QTimer* FStopWatch;  // after Cancel, until the stopped job has ended
    std::string FDestination;
    std::unique_ptr<TJob> FJob;
};

}  // namespace orvanta
