#pragma once
// The Select Folder dialog of Add Folder: a tree of the computer's folders,
// starting at the user's home folder and following changes of the disk while
// it is open, the places a collection lies in (the home folder, Music, the
// mounted volumes), a field that takes a typed or pasted path, the choices of
// sub-folders (on at first) and of songs already in the library, OK to
// import the chosen folder's songs (its owner's SelectFolderOK, through
// OnOK), Cancel to go back. It opens centred on the window it works for.
//
// The tree's model exists only while the dialog is shown: a model watches
// every folder it listed, and a program whose dialog is closed must not pay
// for each change on the disk.

#include <functional>
#include <string>

#include <QString>

#include "import/FolderImport.h"
#include "ui/DialogForm.h"

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace orvanta {

class TForm1 : public TDialogForm {
    Q_OBJECT

public:
    explicit TForm1(IDialogOwner& Owner);

    // The full path of the folder chosen (the path field, which follows the
    // tree, or what was typed into it), without a trailing "/" except for
    // the root folder; empty when no folder is chosen.
    std::string GetDirectory() const;
    // Chooses the folder at Path, as a click on it in the tree would; while
    // the dialog is closed, the tree shows it at the next opening.
    void SelectDirectory(const QString& Path);
    // The choices of the check boxes, as they stand; drops of folders take
    // them too.
    TFolderScanOptions Options() const;

    // The places offered: the home folder, Music, the mounted volumes and the
    // computer's root folder, as shown and as paths.
    void FillPlaces();

    // OK runs OnOK, which imports the chosen folder; the dialog stays open
    // until it hides it.
    void OKBtnClick();
    void CancelBtnClick();
    std::function<void()> OnOK;

    QLabel* Label1;
    QComboBox* PlacesBox;
    QTreeView* ShellTreeView1;
    QFileSystemModel* ShellFolders = nullptr;  // only while the dialog is shown
    QLineEdit* PathEdit;
    QCheckBox* SubFoldersBox;
    QCheckBox* SkipKnownBox;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void CloseBoxClick() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The model of the tree made afresh, the chosen folder selected in it.
    void MakeFolderModel();
    void DropFolderModel();
    // The tree's selection to the path field, and a typed folder to the tree.
    void TreeChoiceChanged();
    void PathTyped(const QString& Text);
    void ShowInTree(const QString& Path);
    void KeepChoiceInSight();

    QString FChosen;  // the folder chosen, kept while the tree's model is gone
    bool FFollowingTree = false;
    bool FKeepInSight = false;  // the folder chosen by a path stays in sight while the tree fills
};

}  // namespace orvanta
