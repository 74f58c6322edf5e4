#pragma once
// The Select Drive dialog of the device export: the computer and the mounted
// volumes a user would export to (each with its label, place and free
// space), the plan of the export to the chosen one (what it copies, removes
// and keeps, and whether it fits; worked out off the main thread as the
// choice of volume and the check boxes change), OK to export the library to
// it in the progress dialog (after a question when the export takes most of
// the player's songs off it), Cancel to go back.

#include <memory>
#include <optional>
#include <string>

#include "database/LibraryPath.h"
#include "device_export/ExportPlan.h"
#include "ui/DialogForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace orvanta {

class TForm3;
class TPlanPreview;
struct TExportOptions;

class TForm2 : public TDialogForm {
    Q_OBJECT

public:
    explicit TForm2(IDialogOwner& Owner);

    ~TForm2() override;

    // The progress dialog that OK starts the export in; created after this one.
    void SetProgressDialog(TForm3* ProgressDialog);
    // The library whose export the plan shows.
    void SetLibrary(const TLibraryLocation& Library);

    // The root folder of the chosen volume, ending in "/"; empty for the
    // computer entry and when nothing is chosen.
    std::string GetDrive() const;
    // Lists the computer and the volumes mounted now, keeping the choice.
    void FillDrives();
    // Whether the export copies only the songs that are new or changed on the
    // player (the check box; off at first, kept between exports).
    bool CopyOnlyChanged() const;
    // Whether a choice too large for the player is filled album by album.
    bool FillPlayer() const;
    // The MP3 quality of converted songs (the library's, V2 at first; kept
    // in the library when OK starts the export).
    TMp3Quality Quality() const;
    // Asks for the plan of the export as the dialog stands now.
    void UpdatePlan();
    // The plan last shown, if any.
    const std::optional<TExportPlan>& Plan() const { return FPlan; }

    // OK starts the export to the chosen volume in the progress dialog
    // (TForm3::CreateDB), which takes this dialog's place; a start that is
    // refused leaves it open for another choice.
    void OKBtnClick();
    void CancelBtnClick();

    QLabel* Label1;
    QComboBox* ShellComboBox1;
    QCheckBox* ChangedOnlyBox;
    QCheckBox* FillBox;
    QLabel* QualityLabel;
    QComboBox* QualityBox;
    QLabel* PlanLabel;
    QPushButton* CancelBtn;
    QPushButton* OKBtn;

protected:
    void CloseBoxClick() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowPlan(const std::optional<TExportPlan>& Plan, const std::string& Failure);
    TExportOptions ExportOptions() const;
    void ShowKeptQuality();

    TForm3* FProgressDialog = nullptr;
    std::optional<TLibraryLocation> FLibrary;
    std::unique_ptr<TPlanPreview> FPlanner;
    std::optional<TExportPlan> FPlan;
};

}  // namespace orvanta
