#pragma once
// The Select Drive dialog of the device export: the computer and the mounted
// volumes a user would export to (each with its label, place and free
// space), OK to export the library to the chosen one in the progress dialog,
// Cancel to go back.

#include <string>

#include "ui/DialogForm.h"

class QCheckBox;
class QComboBox;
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
    // Lists the computer and the volumes mounted now, keeping the choice.
    void FillDrives();
    // Whether the export copies only the songs that are new or changed on the
    // player (the check box; off at first, kept between exports).
    bool CopyOnlyChanged() const;

    // OK starts the export to the chosen volume in the progress dialog
    // (TForm3::CreateDB), which takes this dialog's place; a start that is
    // refused leaves it open for another choice.
    void OKBtnClick();
    void CancelBtnClick();

    QLabel* Label1;
    QComboBox* ShellComboBox1;
    QCheckBox* ChangedOnlyBox;
    QPushButton* CancelBtn;
    QPushButton* OKBtn;

protected:
    void CloseBoxClick() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TForm3* FProgressDialog = nullptr;
};

}  // namespace orvanta
