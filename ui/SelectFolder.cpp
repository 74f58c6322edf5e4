#include "ui/SelectFolder.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>

#include "platform/MountedVolumes.h"
#include "ui/Application.h"
#include "ui/QtText.h"

namespace orvanta {

namespace {

// A typed path as a folder's full path: "~" for the home folder, no trailing
// "/" but the root's.
QString TypedFolder(const QString& Text) {
    QString path = Text.trimmed();
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/"))) path.replace(0, 1, QDir::homePath());
    if (path.isEmpty()) return path;
    path = QDir::cleanPath(path);
    return path;
}

}  // namespace

TForm1::TForm1(IDialogOwner& Owner) : TDialogForm(Owner, QStringLiteral("Select Folder"), QSize(281, 329)) {
    SetCentredOnOwner(true);

    Label1 = new QLabel(QStringLiteral("Add Folder to Library"), this);

    PlacesBox = new QComboBox(this);
    PlacesBox->setToolTip(
        QStringLiteral("Where collections usually are: your home folder, Music, the mounted volumes"));
    auto* places_label = new QLabel(QStringLiteral("&Places:"), this);
    places_label->setBuddy(PlacesBox);

    ShellTreeView1 = new QTreeView(this);
    ShellTreeView1->setHeaderHidden(true);
    ShellTreeView1->setIndentation(19);
    ShellTreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ShellTreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ShellTreeView1->setMinimumHeight(150);

    PathEdit = new QLineEdit(this);
    PathEdit->setPlaceholderText(QStringLiteral("Type or paste a folder's path"));
    PathEdit->setClearButtonEnabled(true);
    auto* path_label = new QLabel(QStringLiteral("&Folder:"), this);
    path_label->setBuddy(PathEdit);

    // A newcomer's first import is a collection of folders: its songs are
    // taken, not a message that there are none. Every file is imported
    // again unless the second box says otherwise.
    SubFoldersBox = new QCheckBox(QStringLiteral("Include &sub-folders"), this);
    SubFoldersBox->setChecked(true);
    SkipKnownBox = new QCheckBox(QStringLiteral("S&kip songs already in the library"), this);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    // Enter in the path field (or anywhere but on Cancel) imports.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    SetEscapeButton(CancelBtn);

    // The design's places, as a layout: the label, the places, the tree
    // taking the height, the path, the choices, the buttons at the bottom
    // right; a font larger than the design's gets the room its texts need.
    QVBoxLayout* layout = ColumnLayout(7);
    layout->addWidget(Label1);
    auto* places = new QHBoxLayout;
    places->addWidget(places_label);
    places->addWidget(PlacesBox, 1);
    layout->addLayout(places);
    layout->addWidget(ShellTreeView1, 1);
    auto* path = new QHBoxLayout;
    path->addWidget(path_label);
    path->addWidget(PathEdit, 1);
    layout->addLayout(path);
    layout->addWidget(SubFoldersBox);
    layout->addWidget(SkipKnownBox);
    AddButtonRow(*layout, {OKBtn, CancelBtn}, 11);
    setTabOrder(PlacesBox, ShellTreeView1);
    setTabOrder(ShellTreeView1, PathEdit);
    setTabOrder(PathEdit, SubFoldersBox);
    FitToContents();

    // The tree starts at the user's home folder and keeps its choice after that.
    SelectDirectory(QDir::homePath());
    connect(PathEdit, &QLineEdit::textEdited, this, [this](const QString& text) { PathTyped(text); });
    connect(PlacesBox, &QComboBox::activated, this, [this](int place) {
        const QString folder = PlacesBox->itemData(place).toString();
        if (!folder.isEmpty()) SelectDirectory(folder);
    });
    connect(OKBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { CancelBtnClick(); }); });
}

std::string TForm1::GetDirectory() const { return FileNameBytes(TypedFolder(PathEdit->text())); }

void TForm1::SelectDirectory(const QString& Path) {
    FChosen = Path;
    PathEdit->setText(Path);
    ShowInTree(Path);
}

TFolderScanOptions TForm1::Options() const {
    return {.IncludeSubFolders = SubFoldersBox->isChecked(), .SkipKnownSongs = SkipKnownBox->isChecked()};
}

void TForm1::FillPlaces() {
    PlacesBox->clear();
    const QString home = QDir::homePath();
    PlacesBox->addItem(QStringLiteral("Home \u2014 %1").arg(home), home);
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (!music.isEmpty() && music != home && QFileInfo(music).isDir())
        PlacesBox->addItem(QStringLiteral("Music \u2014 %1").arg(music), music);
    for (const TExportVolume& volume : MountedExportVolumes()) {
        std::string root = volume.RootFolder;
        if (root.size() > 1 && root.back() == '/') root.pop_back();
        // The root file system is the computer's entry below.
        if (root == "/" || FileNameText(root) == home) continue;
        PlacesBox->addItem(MessageText(volume.Label) + QStringLiteral(" \u2014 ") + FileNameText(root),
                           FileNameText(root));
    }
    PlacesBox->addItem(QStringLiteral("Computer \u2014 /"), QStringLiteral("/"));
    // The place the chosen folder lies in, the longest that holds it.
    int shown = 0;
    for (int place = 0; place < PlacesBox->count(); ++place) {
        const QString folder = PlacesBox->itemData(place).toString();
        const bool holds = FChosen == folder || FChosen.startsWith(folder.endsWith('/') ? folder : folder + '/');
        if (holds && folder.size() > PlacesBox->itemData(shown).toString().size()) shown = place;
    }
    PlacesBox->setCurrentIndex(shown);
}

void TForm1::OKBtnClick() {
    if (OnOK) OnOK();
}

void TForm1::CancelBtnClick() {
    Owner().EndBusy();
    hide();
}

void TForm1::CloseBoxClick() { CancelBtnClick(); }

void TForm1::MakeFolderModel() {
    DropFolderModel();
    ShellFolders = new QFileSystemModel(this);
    // Folders only, no hidden ones; a folder made (or a volume mounted) while
    // the dialog is open shows in the tree.
    ShellFolders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    ShellFolders->setRootPath(QStringLiteral("/"));
    ShellTreeView1->setModel(ShellFolders);
    // A long or deep folder name scrolls sideways rather than being cut short.
    ShellTreeView1->header()->setStretchLastSection(false);
    ShellTreeView1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (int column = 1; column < ShellFolders->columnCount(); ++column) ShellTreeView1->hideColumn(column);
    ShellTreeView1->expand(ShellFolders->index(QStringLiteral("/")));
    connect(ShellTreeView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { TreeChoiceChanged(); });
    // The model lists (and then sorts) the folders in the background: the
    // chosen one is kept in sight as they arrive, until the user moves.
    connect(ShellFolders, &QAbstractItemModel::layoutChanged, this, [this] { KeepChoiceInSight(); });
    connect(ShellFolders, &QAbstractItemModel::rowsInserted, this, [this] { KeepChoiceInSight(); });
    connect(ShellFolders, &QFileSystemModel::directoryLoaded, this, [this] { KeepChoiceInSight(); });
    ShowInTree(FChosen);
}

void TForm1::DropFolderModel() {
    if (ShellFolders == nullptr) return;
    ShellTreeView1->setModel(nullptr);
    delete ShellFolders;
    ShellFolders = nullptr;
}

void TForm1::ShowInTree(const QString& Path) {
    if (ShellFolders == nullptr) return;
    FFollowingTree = true;
    FKeepInSight = true;
    if (Path.isEmpty() || !QFileInfo(Path).isDir()) {
        ShellTreeView1->selectionModel()->clearSelection();
    } else {
        const QModelIndex folder = ShellFolders->index(Path);
        ShellTreeView1->scrollTo(folder, QAbstractItemView::PositionAtCenter);
        ShellTreeView1->selectionModel()->setCurrentIndex(
            folder, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    FFollowingTree = false;
}

void TForm1::KeepChoiceInSight() {
    if (!FKeepInSight || ShellFolders == nullptr || FChosen.isEmpty()) return;
    QTimer::singleShot(0, ShellTreeView1, [this] {
        if (FKeepInSight && ShellFolders != nullptr)
            ShellTreeView1->scrollTo(ShellFolders->index(FChosen), QAbstractItemView::PositionAtCenter);
    });
}

void TForm1::TreeChoiceChanged() {
    if (FFollowingTree || ShellFolders == nullptr) return;
    FKeepInSight = false;  // the user's own choice
    const QModelIndexList chosen = ShellTreeView1->selectionModel()->selectedRows();
    FChosen = chosen.isEmpty() ? QString() : ShellFolders->filePath(chosen.first());
    PathEdit->setText(FChosen);
}

void TForm1::PathTyped(const QString& Text) {
    // The tree follows whatever the text names; the text stays as typed.
    FChosen = TypedFolder(Text);
    ShowInTree(FChosen);
}

void TForm1::showEvent(QShowEvent* event) {
    TDialogForm::showEvent(event);
    if (event->spontaneous()) return;
    MakeFolderModel();
    FillPlaces();
    // Each opening starts in the tree, at the folder chosen last.
    ShellTreeView1->setFocus(Qt::OtherFocusReason);
}

void TForm1::hideEvent(QHideEvent* event) {
    TDialogForm::hideEvent(event);
    if (!event->spontaneous()) DropFolderModel();
}

}  // namespace orvanta
