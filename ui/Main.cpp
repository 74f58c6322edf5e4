#include "ui/Main.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

#include "browser/SongFilter.h"
#include "browser/SongListColumns.h"
#include "browser/SongOrder.h"
#include "common/Exception.h"
#include "import/FolderImport.h"
#include "import/PathImport.h"
#include "import/SongImport.h"
#include "platform/MediaLength.h"
#include "tags/ID3Engine.h"
#include "ui/Application.h"
#include "ui/DriveSelect.h"
#include "ui/NameListView.h"
#include "ui/OpenDialog.h"
#include "ui/QtText.h"
#include "ui/SelectFolder.h"
#include "ui/SortListViews.h"

namespace {

// The client area of the design: everything below the menu bar, the status
// bar included.
const QSize kClientSize(969, 776);
// The name lists' height of the design; the song list takes the rest.
constexpr int kNameListHeight = 121;
// The Name column takes the width that the others leave, but not less.
constexpr int kNameColumnMinWidth = 150;
// Where the window system has not told the frame yet (before the window is
// first mapped): room for a title bar and thin borders.
const QMargins kFrameAllowance(4, 30, 4, 4);

QString SongCountText(int shown, int library) {
    const QString songs = library == 1 ? QStringLiteral("song") : QStringLiteral("songs");
    if (shown == library) return QStringLiteral("%1 %2").arg(library).arg(songs);
    return QStringLiteral("%1 of %2 %3").arg(shown).arg(library).arg(songs);
}

}  // namespace

QRect FirstWindowPlace(QSize Design, QSize Minimum, const QRect& Available, const QMargins& Frame) {
    const QSize room = Available.size().shrunkBy(Frame);
    const QSize size = Design.boundedTo(room).expandedTo(Minimum);
    QRect outer(QPoint(0, 0), size.grownBy(Frame));
    outer.moveCenter(Available.center());
    if (outer.left() < Available.left()) outer.moveLeft(Available.left());
    if (outer.top() < Available.top()) outer.moveTop(Available.top());
    return QRect(outer.topLeft() + QPoint(Frame.left(), Frame.top()), size);
}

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
    CreateStatusBar();
    setMinimumSize(kMinimumSize);
    resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
    // Files and folders dropped on the window are imported.
    setAcceptDrops(true);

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
    ShowSongCount();
}

TMainForm::~TMainForm() = default;

void TMainForm::CreateControls(QWidget* client) {
    // The design's controls from top to bottom: the track bar, the three name
    // lists side by side, the song list with its filter, the buttons at the
    // bottom right. A splitter parts the name lists from the song list, which
    // gets whatever room the window gains.
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(8, 0, 8, 4);
    layout->setSpacing(6);

    TrackBar1 = new QSlider(Qt::Horizontal, client);
    TrackBar1->setRange(0, 50);
    TrackBar1->setValue(40);
    TrackBar1->setTickPosition(QSlider::NoTicks);
    layout->addWidget(TrackBar1);

    ListSplitter = new QSplitter(Qt::Vertical, client);
    ListSplitter->setChildrenCollapsible(false);
    layout->addWidget(ListSplitter, 1);

    auto* names = new QWidget(ListSplitter);
    auto* names_layout = new QHBoxLayout(names);
    names_layout->setContentsMargins(0, 0, 0, 0);
    names_layout->setSpacing(7);
    GenreList = new TNameListView(QStringLiteral("Genres"), names);
    ArtistList = new TNameListView(QStringLiteral("Artists"), names);
    AlbumList = new TNameListView(QStringLiteral("Albums"), names);
    for (TNameListView* list : {GenreList, ArtistList, AlbumList}) {
        list->setMinimumHeight(60);
        names_layout->addWidget(list, 1);  // the three share the width equally
    }
    GenreList->OnSelectItem = [this](TNameListView* Sender, const std::string& Item, bool Selected) {
        GenreListSelectItem(Sender, Item, Selected);
    };
    ArtistList->OnSelectItem = [this](TNameListView* Sender, const std::string& Item, bool Selected) {
        ArtistListSelectItem(Sender, Item, Selected);
    };
    AlbumList->OnSelectItem = [this](TNameListView* Sender, const std::string& Item, bool Selected) {
        AlbumListSelectItem(Sender, Item, Selected);
    };

    auto* songs = new QWidget(ListSplitter);
    auto* songs_layout = new QVBoxLayout(songs);
    songs_layout->setContentsMargins(0, 0, 0, 0);
    songs_layout->setSpacing(4);
    SongFilter = new QLineEdit(songs);
    SongFilter->setPlaceholderText(QStringLiteral("Filter songs"));
    SongFilter->setToolTip(
        QStringLiteral("Shows the songs whose name, album, artist or genre contains the text "
                       "(Ctrl+F; Escape clears it)"));
    SongFilter->setClearButtonEnabled(true);
    connect(SongFilter, &QLineEdit::textChanged, this, [this] { RunHandler([this] { ApplySongFilter(); }); });
    auto* clear_filter = new QShortcut(QKeySequence(Qt::Key_Escape), SongFilter, nullptr, nullptr, Qt::WidgetShortcut);
    connect(clear_filter, &QShortcut::activated, SongFilter, &QLineEdit::clear);
    songs_layout->addWidget(SongFilter);

    SongList = new TSortListView(songs);
    SongList->AddColumn(QStringLiteral("Name"), TLibraryBrowser::kNameColumnWidth);
    SongList->AddColumn(QStringLiteral("Track"), 68, 68);
    SongList->AddColumn(QStringLiteral(" Album"), 152);
    SongList->AddColumn(QStringLiteral("Artist"), 152);
    SongList->AddColumn(QStringLiteral("Genre"), 152);
    SongList->AddColumn(QStringLiteral("Length"), 74, 74);
    SongList->SetFillColumn(slName, kNameColumnMinWidth);
    SongList->SetGridLines(true);
    SongList->setMinimumHeight(80);
    SongList->OnCustomSort = [this](TSortListView* Sender, int ColIndex, const std::string& Str1,
                                    const std::string& Str2, int& Res,
                                    bool& Handled) { SongListCustomSort(Sender, ColIndex, Str1, Str2, Res, Handled); };
    SongList->AfterDesignLoaded();
    songs_layout->addWidget(SongList, 1);

    ListSplitter->setStretchFactor(0, 0);
    ListSplitter->setStretchFactor(1, 1);
    ListSplitter->setSizes({kNameListHeight, kClientSize.height()});

    AddFolderBtn = new QPushButton(QStringLiteral("Add F&older"), client);
    AddFileBtn = new QPushButton(QStringLiteral("Add F&ile"), client);
    LoadBtn = new QPushButton(QStringLiteral("&Create Device DB"), client);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    buttons->addStretch(1);
    // The design's widths, or wider where a desktop font needs it.
    for (const auto& [button, width] :
         {std::pair{AddFolderBtn, 75}, std::pair{AddFileBtn, 75}, std::pair{LoadBtn, 91}}) {
        button->setMinimumWidth(width);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(AddFolderBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { AddFolderBtnClick(); }); });
    connect(AddFileBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { AddFileBtnClick(); }); });
    connect(LoadBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { LoadBtnClick(); }); });
}

void TMainForm::CreateMenu() {
    Menu = menuBar();
    File1 = Menu->addMenu(QStringLiteral("&File"));
    AddFile1 = File1->addAction(QStringLiteral("Add F&ile To Database"));
    AddFile1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Add1 = File1->addAction(QStringLiteral("Add F&older to Database"));
    Add1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    N1 = File1->addSeparator();
    SelectDestenationDisc1 = File1->addAction(QStringLiteral("&Create Device Database"));
    SelectDestenationDisc1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    N2 = File1->addSeparator();
    Close1 = File1->addAction(QStringLiteral("C&lose"));
    Close1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(AddFile1, &QAction::triggered, this, [this] { RunHandler([this] { AddFileBtnClick(); }); });
    connect(Add1, &QAction::triggered, this, [this] { RunHandler([this] { AddFolderBtnClick(); }); });
    connect(SelectDestenationDisc1, &QAction::triggered, this, [this] { RunHandler([this] { LoadBtnClick(); }); });
    connect(Close1, &QAction::triggered, this, [this] { RunHandler([this] { Close1Click(); }); });

    FilterSongs1 = new QAction(QStringLiteral("Filter Songs"), this);
    FilterSongs1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    addAction(FilterSongs1);
    connect(FilterSongs1, &QAction::triggered, this, [this] {
        SongFilter->setFocus(Qt::ShortcutFocusReason);
        SongFilter->selectAll();
    });
}

void TMainForm::CreateStatusBar() {
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    setStatusBar(StatusBar);
    // Song counts and file names are shown as they are, never as markup.
    SongCountPanel = new QLabel(StatusBar);
    OutcomePanel = new QLabel(StatusBar);
    for (QLabel* panel : {SongCountPanel, OutcomePanel}) panel->setTextFormat(Qt::PlainText);
    SongCountPanel->setContentsMargins(0, 0, 16, 0);
    StatusBar->addWidget(SongCountPanel);
    StatusBar->addWidget(OutcomePanel, 1);
}

void TMainForm::SetDialogs(TForm1* SelectFolder, TForm2* SelectDrive) {
    FSelectFolder = SelectFolder;
    FSelectDrive = SelectDrive;
}

void TMainForm::FillSongs(const std::function<void()>& Fill) {
    try {
        Fill();
    } catch (...) {
        SongList->SortAgain();
        SongList->Rows().ApplyRowFilter();
        ShowSongCount();
        throw;
    }
    SongList->SortAgain();
    SongList->Rows().ApplyRowFilter();
    ShowSongCount();
}

void TMainForm::UpdateDatabaseView() {
    FillSongs([this] { FBrowser->UpdateDatabaseView(); });
}

// A name chosen in one list takes the choice away from the other two, whose
// songs are no longer shown; that raises no selection event of theirs.
void TMainForm::GenreListSelectItem(TNameListView* /*Sender*/, const std::string& Item, bool Selected) {
    if (Selected) {
        ArtistList->ClearChoice();
        AlbumList->ClearChoice();
    }
    FillSongs([&] { FBrowser->GenreListSelectItem(Item, Selected); });
}

void TMainForm::ArtistListSelectItem(TNameListView* /*Sender*/, const std::string& Item, bool Selected) {
    if (Selected) {
        GenreList->ClearChoice();
        AlbumList->ClearChoice();
    }
    FillSongs([&] { FBrowser->ArtistListSelectItem(Item, Selected); });
}

void TMainForm::AlbumListSelectItem(TNameListView* /*Sender*/, const std::string& Item, bool Selected) {
    if (Selected) {
        GenreList->ClearChoice();
        ArtistList->ClearChoice();
    }
    FillSongs([&] { FBrowser->AlbumListSelectItem(Item, Selected); });
}

void TMainForm::SongListCustomSort(TSortListView* /*Sender*/, int ColIndex, const std::string& Str1,
                                   const std::string& Str2, int& Res, bool& Handled) {
    CompareSongColumns(ColIndex, Str1, Str2, Res, Handled);
}

void TMainForm::ApplySongFilter() {
    const std::optional<std::string> text = TagTextBytes(SongFilter->text());
    if (text && text->empty()) {
        SongList->Rows().SetRowFilter({});
    } else if (!text) {
        // A character that no text of the library can hold is in no song.
        SongList->Rows().SetRowFilter([](const TListRow&) { return false; });
    } else {
        SongList->Rows().SetRowFilter([filter = TSongFilter(*text)](const TListRow& row) {
            return filter.Matches(row.Cell(slName), row.Cell(slAlbum), row.Cell(slArtist), row.Cell(slGenre));
        });
    }
    ShowSongCount();
}

void TMainForm::ShowSongCount() {
    SongCountPanel->setText(SongCountText(SongList->Rows().Count(), FBrowser->LibrarySongCount()));
}

void TMainForm::ShowOutcome(const std::string& Text) { OutcomePanel->setText(MessageText(Text)); }

void TMainForm::Addsong(const std::string& FileName, const std::string& Directory) {
    ::Addsong(FLibrary, *ID3Engine, *MediaPlayer1, FileName, Directory);
}

void TMainForm::ImportPaths(const std::vector<std::string>& Paths, const std::function<void()>& ImportEnded) {
    const TPathImportReport report = ::ImportPaths(FLibrary, *ID3Engine, *MediaPlayer1, Paths);
    ShowOutcome(ImportSummary(report));
    UpdateDatabaseView();
    if (ImportEnded) ImportEnded();
    const TJobReport failures = ImportFailureReport(report);
    if (failures.Summary.empty()) return;
    std::string text = failures.Summary;
    for (const std::string& line : failures.Details) text += "\n\n" + line;
    throw Exception(text);
}

void TMainForm::AddFileBtnClick() { OpenDialog->open(); }

void TMainForm::OpenDialogCanClose(bool& /*CanClose*/) {
    std::vector<std::string> paths;
    for (const QString& file : OpenDialog->FileNames()) paths.push_back(FileNameBytes(file));
    ImportPaths(paths);
}

std::vector<std::string> TMainForm::DroppedPaths(const QMimeData& Data) {
    std::vector<std::string> paths;
    if (!Data.hasUrls()) return paths;
    for (const QUrl& url : Data.urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths.push_back(FileNameBytes(url.toLocalFile()));
    return paths;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedPaths(*event->mimeData()).empty()) event->acceptProposedAction();
}

void TMainForm::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedPaths(*event->mimeData()).empty()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths = DroppedPaths(*event->mimeData());
    if (paths.empty()) return;
    event->acceptProposedAction();
    // The program that the files come from waits for the drop to end: the
    // import runs after it, from the event loop.
    QTimer::singleShot(0, this, [this, paths = std::move(paths)] { RunHandler([&] { ImportPaths(paths); }); });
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
    // Without a chosen folder the dialog stays open for a choice.
    const std::string folder = FSelectFolder->GetDirectory();
    if (folder.empty()) throw EFolderImportException("No folder is chosen.");
    // The report of failed files comes with the dialog already gone.
    ImportPaths({folder}, [this] {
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

void TMainForm::PlaceOnScreen(const QRect& Available) {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                   outer.bottom() - inner.bottom());
    if (frame.isNull()) frame = kFrameAllowance;
    const QSize design(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
    setGeometry(FirstWindowPlace(design, minimumSize(), Available, frame));
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous()) return;  // the window system restoring a minimised window
    if (!FPlaced) {
        FPlaced = true;
        const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
        if (screen != nullptr) PlaceOnScreen(screen->availableGeometry());
    }
    RunHandler([this] { FormShow(); });
}

void TMainForm::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    // Closing the main window ends the program, whatever dialog is open.
    QCoreApplication::quit();
}
