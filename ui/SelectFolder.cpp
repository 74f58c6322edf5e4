#include "ui/SelectFolder.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include "ui/Application.h"
#include "ui/QtText.h"

namespace orvanta {

TForm1::TForm1(IDialogOwner& Owner) : TDialogForm(Owner, QStringLiteral("Select Folder"), QSize(281, 329)) {
    move(600, 355);

    Label1 = new QLabel(QStringLiteral("Add Folder to Library"), this);

    ShellFolders = new QFileSystemModel(this);
    // Folders only, no hidden ones; a folder made (or a volume mounted) while
    // the dialog is open shows in the tree.
    ShellFolders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    ShellFolders->setRootPath(QStringLiteral("/"));

    ShellTreeView1 = new QTreeView(this);
    ShellTreeView1->setModel(ShellFolders);
    ShellTreeView1->setHeaderHidden(true);
    // A long or deep folder name scrolls sideways rather than being cut short.
    ShellTreeView1->header()->setStretchLastSection(false);
    ShellTreeView1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (int column = 1; column < ShellFolders->columnCount(); ++column) ShellTreeView1->hideColumn(column);
    ShellTreeView1->setIndentation(19);
    ShellTreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ShellTreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ShellTreeView1->expand(ShellFolders->index(QStringLiteral("/")));

    // Both off: the folder's own files, each imported again if it is known.
    SubFoldersBox = new QCheckBox(QStringLiteral("Include &sub-folders"), this);
    SkipKnownBox = new QCheckBox(QStringLiteral("S&kip songs already in the library"), this);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    SetEscapeButton(CancelBtn);

    // The design's places, as a layout: the label, the tree taking the
    // height, the buttons at the bottom right; a font larger than the
    // design's gets the room its texts need.
    QVBoxLayout* layout = ColumnLayout(7);
    layout->addWidget(Label1);
    layout->addWidget(ShellTreeView1, 1);
    layout->addWidget(SubFoldersBox);
    layout->addWidget(SkipKnownBox);
    AddButtonRow(*layout, {OKBtn, CancelBtn}, 11);
    FitToContents();
    // The tree starts at the user's home folder and keeps its choice after that.
    SelectDirectory(QDir::homePath());
    connect(OKBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { CancelBtnClick(); }); });
}

std::string TForm1::GetDirectory() const {
    const QModelIndexList chosen = ShellTreeView1->selectionModel()->selectedRows();
    if (chosen.isEmpty()) return std::string();
    return FileNameBytes(ShellFolders->filePath(chosen.first()));
}

void TForm1::SelectDirectory(const QString& Path) {
    const QModelIndex folder = ShellFolders->index(Path);
    ShellTreeView1->scrollTo(folder);
    ShellTreeView1->selectionModel()->setCurrentIndex(folder,
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

TFolderScanOptions TForm1::Options() const {
    return {.IncludeSubFolders = SubFoldersBox->isChecked(), .SkipKnownSongs = SkipKnownBox->isChecked()};
}

void TForm1::OKBtnClick() {
    if (OnOK) OnOK();
}

void TForm1::CancelBtnClick() {
    Owner().EndBusy();
    hide();
}

void TForm1::CloseBoxClick() { CancelBtnClick(); }

void TForm1::showEvent(QShowEvent* event) {
    TDialogForm::showEvent(event);
    // Each opening starts in the tree, at the folder chosen last.
    ShellTreeView1->setFocus(Qt::OtherFocusReason);
}

}  // namespace orvanta
