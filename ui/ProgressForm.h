#pragma once
// The progress dialog of the device export: starts the export job, shows
// what it reports and lets the user cancel it.

#include <memory>
#include <string>

#include "database/LibraryPath.h"
#include "ui/DialogForm.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace orvanta {

class TForm2;
class TMainForm;
class Thread1;

class TForm3 : public TDialogForm {
    Q_OBJECT

public:
    // Exports the library at Library.
    TForm3(TMainForm& MainForm, TForm2& SelectDrive, TLibraryLocation Library);
    // Stops a job that still runs and waits for it.
    ~TForm3() override;

    // Starts the export to the drive chosen in the Select Drive dialog: shows
    // this dialog, closes that one and runs the job on its own thread.
    void CreateDB();
    void CancelBTNClick();

    // True from CreateDB until the job's end has been shown, or Cancel.
    bool JobRunning() const { return FCurrentJob != 0; }
    // Waits until the job's worker has ended (its last reports may still be
    // queued for the main thread).
    void WaitForJob();

    // Advances the bar by its step, as the job asks.
    void StepIt();

    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QLabel* ErrorLabel;
    QPushButton* CancelBTN;

protected:
    void CloseBoxClick() override;

private:
    class TQueuedProgress;
    struct TJob;

    // The job's reports, carried out on the main thread in the order issued.
    // Reports of a job that is no longer the current one are dropped.
    void ShowLabelText(int job, const std::string& text);
    void ShowStep(int job);
    void ShowPosition(int job, int position);
    void ShowMax(int job, int max);
    void ShowCompleted(int job);
    void ShowFailed(int job, const std::string& message);

    void ResetToDesign();
    // The destination as the outcome names it: without its trailing "/".
    std::string DestinationText() const;

    TMainForm& FMainForm;
    TForm2& FSelectDrive;
    TLibraryLocation FLibrary;
    int FStep = 1;
    std::string FDestination;
    int FLastJob = 0;
    // The job whose reports are shown; 0 for none.
    int FCurrentJob = 0;
    std::unique_ptr<TJob> FJob;
};

}  // namespace orvanta
