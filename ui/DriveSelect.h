#pragma once
// The Select Drive dialog of the device export: the computer and the mounted
// volumes a user would export to (each with its label, place and free
// space; a read-only one greyed), the first of the user's own chosen at
// first, Other Folder for any folder, OK (or Enter) to export the library to
// the chosen one in the progress dialog, Cancel to go back.

#include <string>

#include <QStringList>

#include "ui/DialogForm.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QPushButton;

namespace orvanta {

class TForm3;

class TForm2 : public TDialogForm {
    Q_OBJECT

public:
    explicit TForm2(IDialogOwner& Owner);

    // The progress dialog that OK starts the export in; created after this one.
    void SetProgressDialog(TForm3* ProgressDialog);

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
    QPushButton* CancelBtn;
    QPushButton* OKBtn;

protected:
    void CloseBoxClick() override;
    void showEvent(QShowEvent* event) override;

private:
    TForm3* FProgressDialog = nullptr;
    QStringList FOtherFolders;  // chosen with Other Folder, offered again while the program runs
};

}  // namespace orvanta
