#pragma once
// The Select Folder dialog of Add Folder: a tree of the computer's folders,
// starting at the user's home folder and following changes of the disk, the
// choices of sub-folders and of songs already in the library, OK to import
// the chosen folder's songs (its owner's SelectFolderOK, through OnOK),
// Cancel to go back.

#include <functional>
#include <string>

#include "import/FolderImport.h"
#include "ui/DialogForm.h"

class QCheckBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace orvanta {

class TForm1 : public TDialogForm {
    Q_OBJECT

public:
    explicit TForm1(IDialogOwner& Owner);

    // The full path of the folder selected in the tree, without a trailing
    // "/" except for the root folder; empty when no folder is selected.
    std::string GetDirectory() const;
    // Selects the folder at Path in the tree, as a click on it would.
    void SelectDirectory(const QString& Path);
    // The choices of the check boxes, as they stand; drops of folders take
    // them too.
    TFolderScanOptions Options() const;

    // OK runs OnOK, which imports the chosen folder; the dialog stays open
    // until it hides it.
    void OKBtnClick();
    void CancelBtnClick();
    std::function<void()> OnOK;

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
};

}  // namespace orvanta
