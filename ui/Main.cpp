#include "ui/Main.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSlider>
#include <QStatusBar>

#include <algorithm>
#include <utility>

#include "browser/SongOrder.h"
#include "import/FolderImport.h"
#include "import/SongImport.h"
#include "platform/MediaLength.h"
#include "tags/ID3Engine.h"
#include "ui/AnchorLayout.h"
#include "ui/Application.h"
#include "ui/DriveSelect.h"
#include "ui/NameListView.h"
#include "ui/OpenDialog.h"
#include "ui/QtText.h"
#include "ui/SelectFolder.h"
#include "ui/SortListViews.h"

namespace {

const QSize kClientSize(969, 776);
// Below this the anchored song list would run over the artist list, which
// keeps its height, and the album list into the artist list.
const QSize kMinimumClientSize(962, 769);

}  // namespace

TMainForm::TMainForm(TLibraryLocation Library) : FLibrary(std::move(Library)) {
    setWindowTitle(QStringLiteral("Orvanta Database Manager"));
    // The design's small dialog font: the captions fit their buttons with it.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    auto* client = new QWidget(this);
    setCentralWidget(client);
    CreateControls(client);
    CreateMenu();
    resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());

    MediaPlayer1 = std::make_unique<TMpg123MediaLength>();
    ID3Engine = std::make_unique<TID3Engine>();
    ID3Engine->SetFullID3TagSeek(false);
    ID3Engine->SetWriteID3V1(false);

    OpenDialog = new TOpenDialog(this);
    OpenDialog->OnCanClose = [this](bool& CanClose) { OpenDialogCanClose(CanClose); };

    FSongRows = std::make_unique<TQtListView>(*SongList);
    FGenreRows = std::make_unique<TQtListView>(*GenreList);
    FArtistRows = std::make_unique<TQtListView>(*ArtistList);
    FAlbumRows = std::make_unique<TQtListView>(*AlbumList);
    FBrowser = std::make_unique<TLibraryBrowser>(FLibrary, *FSongRows, *FGenreRows, *FArtistRows, *FAlbumRows);
    for (TQtListView* list : {FGenreRows.get(), FArtistRows.get(), FAlbumRows.get()}) list->AddRow().SetCaption("All");
}

TMainForm::~TMainForm() = default;

void TMainForm::CreateControls(QWidget* client) {
    auto* layout = new TAnchorLayout(client, kClientSize);
    layout->SetMinimumClientSize(kMinimumClientSize);

    TrackBar1 = new QSlider(Qt::Horizontal, client);
    TrackBar1->setRange(0, 50);
    TrackBar1->setValue(40);
    TrackBar1->setTickPosition(QSlider::NoTicks);
    layout->AddControl(TrackBar1, QRect(8, 0, 953, 22), akLeft | akTop);

    GenreList = new TNameListView(QStringLiteral("Genres"), client);
    ArtistList = new TNameListView(QStringLiteral("Artists"), client);
    AlbumList = new TNameListView(QStringLiteral("Albums"), client);
    layout->AddControl(GenreList, QRect(8, 56, 313, 121), akLeft | akTop | akBottom);
    layout->AddControl(ArtistList, QRect(328, 56, 313, 121), akLeft | akTop);
    layout->AddControl(AlbumList, QRect(648, 56, 313, 121), akTop | akRight | akBottom);
    GenreList->OnSelectItem = [this](TNameListView* Sender, const std::string& Item, bool Selected) {
        GenreListSelectItem(Sender, Item, Selected);
    };
    ArtistList->OnSelectItem = [this](TNameListView* Sender, const std::string& Item, bool Selected) {
        ArtistListSelectItem(Sender, Item, Selected);
    };
    AlbumList->OnSelectItem = [this](TNameListView* Sender, const std::string& Item, bool Selected) {
        AlbumListSelectItem(Sender, Item, Selected);
    };

    SongList = new TSortListView(client);
    SongList->AddColumn(QStringLiteral("Name"), TLibraryBrowser::kNameColumnWidth);
    SongList->AddColumn(QStringLiteral("Track"), 68, 68);
    SongList->AddColumn(QStringLiteral(" Album"), 152);
    SongList->AddColumn(QStringLiteral("Artist"), 152);
    SongList->AddColumn(QStringLiteral("Genre"), 152);
    SongList->AddColumn(QStringLiteral("Length"), 74, 74);
    SongList->SetGridLines(true);
    SongList->OnCustomSort = [this](TSortListView* Sender, int ColIndex, const std::string& Str1,
                                    const std::string& Str2, int& Res,
                                    bool& Handled) { SongListCustomSort(Sender, ColIndex, Str1, Str2, Res, Handled); };
    SongList->AfterDesignLoaded();
    layout->AddControl(SongList, QRect(8, 184, 953, 537), akLeft | akRight | akBottom);

    AddFolderBtn = new QPushButton(QStringLiteral("Add Folder"), client);
    AddFileBtn = new QPushButton(QStringLiteral("Add File"), client);
    LoadBtn = new QPushButton(QStringLiteral("Create Device DB"), client);
    // Where a desktop font is wider than the design's, the buttons grow to the
    // left so that every caption shows in full.
    int left = 963;
    for (const auto& [button, width] :
         {std::pair{LoadBtn, 91}, std::pair{AddFileBtn, 75}, std::pair{AddFolderBtn, 75}}) {
        const int shown = std::max(width, button->sizeHint().width());
        left -= shown;
        layout->AddControl(button, QRect(left, 728, shown, 25), akRight | akBottom);
        left -= 5;
    }
    connect(AddFolderBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { AddFolderBtnClick(); }); });
    connect(AddFileBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { AddFileBtnClick(); }); });
    connect(LoadBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { LoadBtnClick(); }); });

    StatusBar = new QStatusBar(client);
    StatusBar->setSizeGripEnabled(false);
    layout->AddControl(StatusBar, QRect(0, 757, 969, 19), akLeft | akRight | akBottom);
}

void TMainForm::CreateMenu() {
    Menu = menuBar();
    File1 = Menu->addMenu(QStringLiteral("File"));
    AddFile1 = File1->addAction(QStringLiteral("Add File To Database"));
    Add1 = File1->addAction(QStringLiteral("Add Folder to Database"));
    N1 = File1->addSeparator();
    SelectDestenationDisc1 = File1->addAction(QStringLiteral("Create Device Database"));
    N2 = File1->addSeparator();
    Close1 = File1->addAction(QStringLiteral("Close"));
    connect(AddFile1, &QAction::triggered, this, [this] { RunHandler([this] { AddFileBtnClick(); }); });
    connect(Add1, &QAction::triggered, this, [this] { RunHandler([this] { AddFolderBtnClick(); }); });
    connect(SelectDestenationDisc1, &QAction::triggered, this, [this] { RunHandler([this] { LoadBtnClick(); }); });
    connect(Close1, &QAction::triggered, this, [this] { RunHandler([this] { Close1Click(); }); });
}

void TMainForm::SetDialogs(TForm1* SelectFolder, TForm2* SelectDrive) {
    FSelectFolder = SelectFolder;
    FSelectDrive = SelectDrive;
}

void TMainForm::UpdateDatabaseView() { FBrowser->UpdateDatabaseView(); }

void TMainForm::GenreListSelectItem(TNameListView* /*Sender*/, const std::string& Item, bool Selected) {
    FBrowser->GenreListSelectItem(Item, Selected);
}

void TMainForm::ArtistListSelectItem(TNameListView* /*Sender*/, const std::string& Item, bool Selected) {
    FBrowser->ArtistListSelectItem(Item, Selected);
}

void TMainForm::AlbumListSelectItem(TNameListView* /*Sender*/, const std::string& Item, bool Selected) {
    FBrowser->AlbumListSelectItem(Item, Selected);
}

void TMainForm::SongListCustomSort(TSortListView* /*Sender*/, int ColIndex, const std::string& Str1,
                                   const std::string& Str2, int& Res, bool& Handled) {
    CompareSongColumns(ColIndex, Str1, Str2, Res, Handled);
}

void TMainForm::Addsong(const std::string& FileName, const std::string& Directory) {
    ::Addsong(FLibrary, *ID3Engine, *MediaPlayer1, FileName, Directory);
}

void TMainForm::AddFileBtnClick() { OpenDialog->open(); }

void TMainForm::OpenDialogCanClose(bool& /*CanClose*/) {
    const std::string path = FileNameBytes(OpenDialog->FileName());
    Addsong(GetFileName(path), GetDirectory(path));
    UpdateDatabaseView();
}

void TMainForm::BeginBusy() {
    if (!FBusy) FBusy.emplace(*this);
}

void TMainForm::EndBusy() { FBusy.reset(); }

void TMainForm::AddFolderBtnClick() {
    BeginBusy();
    FSelectFolder->ShowAbove(*this);
}

void TMainForm::SelectFolderOK() {
    // A file that fails does not stop the scan; the error that names every
    // such file comes after the refresh, with the dialog already gone.
    ::SelectFolderOK(FLibrary, *ID3Engine, *MediaPlayer1, FSelectFolder->GetDirectory(), [this] {
        UpdateDatabaseView();
        EndBusy();
        FSelectFolder->hide();
    });
}

void TMainForm::LoadBtnClick() {
    FSelectDrive->ShowAbove(*this);
    BeginBusy();
}

void TMainForm::FormShow() { UpdateDatabaseView(); }

void TMainForm::Close1Click() { close(); }

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous()) return;  // the window system restoring a minimised window
    if (!FPlaced) {
        FPlaced = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    RunHandler([this] { FormShow(); });
}

void TMainForm::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    // Closing the main window ends the program, whatever dialog is open.
    QCoreApplication::quit();
}
