#pragma once
// The Select Drive dialog of the device export: the computer and the mounted
// volumes a user would export to (each with its label, place and free
// space; a read-only one greyed), the first of the user's own chosen at
// first, Other Folder for any folder, the plan of the export to the chosen
// one (what it copies, removes and keeps, and whether it fits; worked out off
// the main thread as the choice of volume and the check boxes change), OK (or
// Enter) to export the library to it in the progress dialog (after a question
// when the export takes most of the player's songs off it), Cancel to go back.

#include <memory>
#include <optional>
#include <string>

#include <QStringList>

#include "database/LibraryPath.h"
#include "device_export/ExportPlan.h"
#include "ui/DialogForm.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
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
    // Lists the computer, the volumes mounted now and the folders chosen with
    // Other Folder, keeping the choice; without one, the first writable
    // volume of the user's own places is chosen.
    void FillDrives();
    // Adds Folder (a path, without a trailing "/" but the root's) to the list
    // and chooses it, as Other Folder does once a folder is picked.
    void ChooseFolder(const QString& Folder);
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
    // Other Folder: a folder dialog of its own, whose choice ChooseFolder takes.
    void OtherFolderBtnClick();

    QLabel* Label1;
    QComboBox* ShellComboBox1;
    QPushButton* OtherFolderBtn;
    QFileDialog* FolderDialog = nullptr;  // while Other Folder's dialog is open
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

private:
    void ShowPlan(const std::optional<TExportPlan>& Plan, const std::string& Failure);
    // The list as wide as its entries, up to its widest, and the dialog with it.
    void FitListToEntries();
    TExportOptions ExportOptions() const;
    void ShowKeptQuality();

    TForm3* FProgressDialog = nullptr;
    QStringList FOtherFolders;  // chosen with Other Folder, offered again while the program runs
    std::optional<TLibraryLocation> FLibrary;
    std::unique_ptr<TPlanPreview> FPlanner;
    std::optional<TExportPlan> FPlan;
};

}  // namespace orvanta
