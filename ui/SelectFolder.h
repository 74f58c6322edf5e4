#pragma once
// The Select Folder dialog of Add Folder: a tree of the computer's folders,
// OK to import the chosen folder's songs, Cancel to go back.

#include <string>

#include "ui/DialogForm.h"

class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;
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

    void OKBtnClick();
    void CancelBtnClick();

    QLabel* Label1;
    QTreeView* ShellTreeView1;
    QFileSystemModel* ShellFolders;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void CloseBoxClick() override;

private:
    TMainForm& FMainForm;
};
