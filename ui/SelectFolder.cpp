#include "ui/SelectFolder.h"

#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include "ui/Application.h"
#include "ui/Main.h"
#include "ui/QtText.h"

TForm1::TForm1(TMainForm& MainForm)
    : TDialogForm(QStringLiteral("Select Folder"), QSize(281, 329)), FMainForm(MainForm) {
    move(600, 355);

    Label1 = new QLabel(QStringLiteral("Add Folder to Library"), this);
    Label1->setGeometry(8, 8, 265, 13);

    ShellFolders = new QFileSystemModel(this);
    // Folders only, no hidden ones, and no refresh on changes of the disk.
    ShellFolders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    ShellFolders->setOption(QFileSystemModel::DontWatchForChanges, true);
    ShellFolders->setRootPath(QStringLiteral("/"));

    ShellTreeView1 = new QTreeView(this);
    ShellTreeView1->setModel(ShellFolders);
    ShellTreeView1->setGeometry(8, 28, 265, 261);
    ShellTreeView1->setHeaderHidden(true);
    for (int column = 1; column < ShellFolders->columnCount(); ++column) ShellTreeView1->hideColumn(column);
    ShellTreeView1->setIndentation(19);
    ShellTreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ShellTreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ShellTreeView1->expand(ShellFolders->index(QStringLiteral("/")));

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setGeometry(112, 296, 75, 25);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setGeometry(198, 296, 75, 25);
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

void TForm1::OKBtnClick() { FMainForm.SelectFolderOK(); }

void TForm1::CancelBtnClick() {
    FMainForm.EndBusy();
    hide();
}

void TForm1::CloseBoxClick() { CancelBtnClick(); }
