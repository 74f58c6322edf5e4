#pragma once
// The Select Folder dialog of Add Folder: a tree of the computer's folders,
// starting at the user's home folder and following changes of the disk, the
// choices of sub-folders and of songs already in the library, OK to import
// the chosen folder's songs, Cancel to go back.

#include <string>

#include "import/FolderImport.h"
#include "ui/DialogForm.h"

class QCheckBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace orvanta {

class TMainForm;

class TForm1 : public TDialogForm {
    Q_OBJECT

public:
    explicit TForm1(TMainForm& MainForm);

    // The full path of the folder selected in the tree, without a trailing
    // "/" except for the root folder; empty when no folder is selected.
    std::string GetDirectory() const;
    // Selects the folder at Path in the tree, as a click on it would.
    void SelectDirectory(const QString& Path);
    // The choices of the check boxes, as they stand; drops of folders take
    // them too.
    TFolderScanOptions Options() const;

    void OKBtnClick();
    void CancelBtnClick();

    QLabel* Label1;
    QTreeView* ShellTreeView1;
    QFileSystemModel* ShellFolders;
    QCheckBox* SubFoldersBox;
    QCheckBox* SkipKnownBox;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void CloseBoxClick() override;
    void showEvent(QShowEvent* event) override;

private:
    TMainForm& FMainForm;
};

}  // namespace orvanta
