#include "ui/Main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "browser/LengthText.h"
#include "browser/NameListEntries.h"
#include "browser/NameOrder.h"
#include "browser/SongFilter.h"
#include "browser/SongListColumns.h"
#include "browser/SongSetLoad.h"
#include "common/ErrorText.h"
#include "common/Exception.h"
#include "database/LibraryFailure.h"
#include "database/NameRows.h"
#include "database/PlayerChoice.h"
#include "database/SongRemoval.h"
#include "database/sqlite3dll.h"
#include "import/FolderImport.h"
#include "import/JobReport.h"
#include "import/LibraryUpdate.h"
#include "import/PathImport.h"
#include "import/SongEdit.h"
#include "import/SongImport.h"
#include "import/TagReading.h"
#include "platform/MediaLength.h"
#include "tags/ID3Engine.h"
#include "ui/Application.h"
#include "ui/DriveSelect.h"
#include "ui/EditTags.h"
#include "ui/HelpForm.h"
#include "ui/NameListView.h"
#include "ui/OpenDialog.h"
#include "ui/QtText.h"
#include "ui/ReportBox.h"
#include "ui/SelectFolder.h"
#include "ui/SongJobForm.h"
#include "ui/SongListModel.h"
#include "ui/SortListViews.h"

namespace orvanta {

namespace {

// Where the window system has not told the frame yet (before the window is
// first mapped): room for a title bar and thin borders.
const QMargins kFrameAllowance(4, 30, 4, 4);

// How often, and how many times, the first showing looks for the frame that
// the window system gives the window.
constexpr int kFrameLookInterval = 50;  // ms
constexpr int kFrameLooks = 40;

// Up to this many songs have their tags saved at once; more are saved by a
// job, with the progress dialog.
constexpr std::size_t kDirectSaveLimit = 3;

// Every name list, as bits of 1 << TNameTable.
constexpr unsigned kEveryList = (1u << static_cast<unsigned>(TNameTable::Genre)) |
                                (1u << static_cast<unsigned>(TNameTable::Artist)) |
                                (1u << static_cast<unsigned>(TNameTable::Album));
constexpr unsigned ListBit(TNameTable Table) { return 1u << static_cast<unsigned>(Table); }

// Thousands grouped as the locale groups them ("6,227 of 10,017 songs").
QString SongCountText(std::int64_t shown, std::int64_t library) {
    const QLocale locale;
    const QString songs = QStringLiteral("%1 %2").arg(locale.toString(static_cast<qlonglong>(library)),
                                                      library == 1 ? QStringLiteral("song") : QStringLiteral("songs"));
    return shown == library ? songs
                            : QStringLiteral("%1 of %2").arg(locale.toString(static_cast<qlonglong>(shown)), songs);
}

// Sees every event of the program before its receiver does, and hands it to
// Watch, which tells whether it is taken.
class TEventWatcher : public QObject {
public:
    using TWatch = std::function<bool(QObject* Watched, QEvent* Event)>;
    TEventWatcher(QObject* Owner, TWatch Watch) : QObject(Owner), FWatch(std::move(Watch)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return FWatch(watched, event); }

private:
    TWatch FWatch;
};

QString SongsText(std::size_t count) { return QString::fromStdString(CountOf(count, "song", "songs")); }

// A question whose Yes button does Action; Details, when given, list what it
// concerns.
bool Confirm(QWidget* owner, const QString& text, const QString& action, const QString& details = {}) {
    QMessageBox box(QMessageBox::Question, ApplicationTitle(), text, QMessageBox::Yes | QMessageBox::Cancel, owner);
    box.setTextFormat(Qt::PlainText);
    // Only the caption changes; the button still answers as Yes, which the comparison at the end
    // relies on.
    box.button(QMessageBox::Yes)->setText(action);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    if (!details.isEmpty()) box.setDetailedText(details);
    return box.exec() == QMessageBox::Yes;
}

void ShowInformation(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Information, ApplicationTitle(), text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The wait cursor over the whole program for as long as the object lives.
class TWaitCursor {
public:
    // Qt stacks override cursors, so each set needs exactly one restore. The destructor provides
    // it when an exception leaves the scope too, and copying is deleted because a copy would
    // restore a second time.
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The status bar's outcome of a job over many songs that failed.
std::string FailedJobOutcome(TSongJobKind Kind, const std::exception_ptr& Failure) {
    // A failure of the library itself tells how far the job went.
    try {
        std::rethrow_exception(Failure);
    } catch (const ELibraryFailure& failure) {
        return failure.Summary(CountText);
    } catch (...) {}
    switch (Kind) {
        case TSongJobKind::Import: return "The import failed.";
        case TSongJobKind::SaveTags: return "Saving the tags failed.";
        case TSongJobKind::Update: return "The update from the files failed.";
    }
    return "The job failed.";
}

// What Update from Files changed, a line a song: "/music/a.mp3 — title
// "Old" → "New", length 1:00 → 0:30". Its path is the file system's, its
// texts the library's.
QStringList UpdatedSongLines(const TUpdateReport& Report) {
    QStringList lines;
    for (const TSongUpdate& song : Report.Updated) {
        QStringList changes;
        for (const TFieldChange& change : song.Changes) {
            const bool length = change.Field == "length";
            const auto shown = [&](const std::string& value) {
                return length ? QString::fromStdString(FormatLength(std::stoll(value)))
                              : QStringLiteral("\u201C%1\u201D").arg(TagText(value));
            };
            changes << QStringLiteral("%1 %2 \u2192 %3")
                           .arg(QString::fromStdString(change.Field), shown(change.Old), shown(change.New));
        }
        lines << FileNameText(song.Path) + QStringLiteral(" \u2014 ") + changes.join(QStringLiteral(", "));
    }
    return lines;
}

// The texts of a song row as it shows them, where its file cannot be read.
TSongTexts RowTexts(const TSongListModel& songs, int row) {
    return {songs.ShownText(row, slName), songs.ShownText(row, slArtist), songs.ShownText(row, slAlbum),
            songs.ShownText(row, slGenre), songs.ShownText(row, slTrack)};
}

}  // namespace

// Fits the window's inner size into the screen and returns its inner rectangle. Example: a design
// of 969 x 800 on an available area of 1366 x 728 at (0, 0), with margins 4, 30, 4, 4 and a
// smaller minimum, leaves room for 1358 x 694. The size becomes 969 x 694, the outer frame 977 x
// 728 is centred at (194, 0), and the result starts at (198, 30).
QRect FirstWindowPlace(QSize Design, QSize Minimum, const QRect& Available, const QMargins& Frame) {
    const QSize room = Available.size().shrunkBy(Frame);
    // The minimum is applied last, so it wins over the screen: on a very small one the window may
    // be larger than the room.
    const QSize size = Design.boundedTo(room).expandedTo(Minimum);
    QRect outer(QPoint(0, 0), size.grownBy(Frame));
    outer.moveCenter(Available.center());
    // A frame larger than the area would be centred with its top left corner outside it. Moving it
    // back keeps the title bar in reach and lets the excess run off at the right and bottom.
    if (outer.left() < Available.left()) outer.moveLeft(Available.left());
    if (outer.top() < Available.top()) outer.moveTop(Available.top());
    return QRect(outer.topLeft() + QPoint(Frame.left(), Frame.top()), size);
}

QMargins FrameRoom(const QMargins& Frame, qreal Scale) {
    if (Scale == std::floor(Scale)) return Frame;
    return Frame + QMargins(1, 1, 1, 1);
}

TMainForm::TMainForm(TLibraryLocation Library) : FLibrary(std::move(Library)) {
    setWindowTitle(QStringLiteral("Orvanta Database Manager"));
    // The design's small dialog font: the captions fit their buttons with it.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    CreateControls(*this);
    ConnectControls();
    setMinimumSize(kMinimumSize);
    resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
    // Files and folders dropped on the window are imported.
    setAcceptDrops(true);

    MediaPlayer1 = std::make_unique<TMpg123MediaLength>();
    ID3Engine = ImportTagEngine();

    for (TNameListView* list : {GenreList, ArtistList, AlbumList}) list->SetEntries({{kAllEntry}});
    ShowSongCount();
    ConnectPlayerChoice();
    UpdateActions();

    // Where the keyboard was in this window, so that it can go back there
    // when a dialog closes; the windows that close are seen on their way.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* /*old*/, QWidget* now) {
        if (now == nullptr) return;
        if (now->window() == this) FLastFocus = now;
        // The window system may still activate a dialog that has hidden
        // since (a quick Cancel), putting the keyboard into a window no one
        // sees.
        if (!now->window()->isVisible()) GiveFocusBackSoon();
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
        if (now != nullptr && !now->isVisible()) GiveFocusBackSoon();
    });
    FEventWatcher =
        new TEventWatcher(this, [this](QObject* watched, QEvent* event) { return WatchEvent(watched, event); });
    qApp->installEventFilter(FEventWatcher);
}

TMainForm::~TMainForm() {
    qApp->removeEventFilter(FEventWatcher);
    // The lists outlive the marks their check boxes read.
    SongList->Columns().SetChecks({}, {});
    for (TNameListView* list : {GenreList, ArtistList, AlbumList}) list->Names().SetChecks({}, {});
}

void TMainForm::ConnectControls() {
    GenreList->OnSelectItem = [this](TNameListView* Sender, const std::string& Item, bool Selected) {
        GenreListSelectItem(Sender, Item, Selected);
    };
    ArtistList->OnSelectItem = [this](TNameListView* Sender, const std::string& Item, bool Selected) {
        ArtistListSelectItem(Sender, Item, Selected);
    };
    AlbumList->OnSelectItem = [this](TNameListView* Sender, const std::string& Item, bool Selected) {
        AlbumListSelectItem(Sender, Item, Selected);
    };
    connect(SongFilter, &QLineEdit::textChanged, this, [this] { RunHandler([this] { ApplySongFilter(); }); });
    SongList->OnSortRows = [this](int Column, bool Ascending) {
        Songs().Sort(Column, Ascending);
        ShowSongCount();
    };
    connect(SongList, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& row) {
        if (row.isValid() && EditTags1->isEnabled()) RunHandler([this] { EditTags1Click(); });
    });
    connect(SongList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });

    connect(AddFolderBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { AddFolderBtnClick(); }); });
    connect(AddFileBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { AddFileBtnClick(); }); });
    connect(LoadBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { LoadBtnClick(); }); });
    connect(AddFile1, &QAction::triggered, this, [this] { RunHandler([this] { AddFileBtnClick(); }); });
    connect(Add1, &QAction::triggered, this, [this] { RunHandler([this] { AddFolderBtnClick(); }); });
    connect(SelectDestenationDisc1, &QAction::triggered, this, [this] { RunHandler([this] { LoadBtnClick(); }); });
    connect(Close1, &QAction::triggered, this, [this] { RunHandler([this] { Close1Click(); }); });
    connect(EditTags1, &QAction::triggered, this, [this] { RunHandler([this] { EditTags1Click(); }); });
    connect(Remove1, &QAction::triggered, this, [this] { RunHandler([this] { Remove1Click(); }); });
    connect(RemoveMissing1, &QAction::triggered, this, [this] { RunHandler([this] { RemoveMissing1Click(); }); });
    connect(UpdateFromFiles1, &QAction::triggered, this, [this] { RunHandler([this] { UpdateFromFiles1Click(); }); });
    connect(Manual1, &QAction::triggered, this, [this] { RunHandler([this] { Manual1Click(); }); });
    connect(About1, &QAction::triggered, this, [this] { RunHandler([this] { About1Click(); }); });
}

void TMainForm::SetDialogs(TForm1* SelectFolder, TForm2* SelectDrive, TSongJobForm* SongJobs, TEditTagsForm* EditTags) {
    FSelectFolder = SelectFolder;
    FSelectDrive = SelectDrive;
    FSongJobs = SongJobs;
    FEditTags = EditTags;
    FSelectFolder->OnOK = [this] { SelectFolderOK(); };
    FEditTags->OnSave = [this](const std::vector<std::string>& Paths, const TTagChanges& Changes) {
        SaveTags(Paths, Changes);
    };
}

TSongListModel& TMainForm::Songs() const { return static_cast<TSongListModel&>(SongList->Columns()); }

TNameListView* TMainForm::NameList(TNameTable Table) const {
    switch (Table) {
        case TNameTable::Album: return AlbumList;
        case TNameTable::Artist: return ArtistList;
        case TNameTable::Genre: break;
    }
    return GenreList;
}

void TMainForm::ReadSongs(std::shared_ptr<const TNameTables> Names, unsigned Lists, std::function<void()> After) {
    const TSongChoice choice = FChoice;
    try {
        Songs().Load(FLibrary, choice, std::move(Names),
                     [this, choice, Lists, after = std::move(After)](const TSongSet& Set) {
                         SongsRead(Set, choice, Lists);
                         if (after) after();
                     });
    } catch (...) {
        ShowSongCount();
        UpdateActions();
        throw;
    }
    if (choice == TSongChoice{}) FLibrarySongCount = Songs().ChoiceCount();
    ShowSongCount();
    UpdateActions();
}

void TMainForm::SongsRead(const TSongSet& Set, const TSongChoice& Choice, unsigned Lists) {
    FNames = Set.SharedNames();
    std::optional<TSqliteDatabase> database;
    const auto library = [&]() -> TSqliteDatabase& {
        if (!database) database.emplace(FLibrary.DatabasePath());
        return *database;
    };
    FLibrarySongCount = Choice == TSongChoice{} ? Set.Count() : CountSongs(library(), {});
    for (const TNameTable table : {TNameTable::Genre, TNameTable::Artist, TNameTable::Album}) {
        if ((Lists & ListBit(table)) == 0) continue;
        // Counted within the choice of the lists above; the songs read are
        // that choice's songs when nothing further down is chosen.
        const TSongChoice scope = ScopeOf(table, Choice);
        const bool read = scope == Choice;
        const std::vector<std::int64_t> counts =
            read ? Set.SongsPerName(table) : CountSongsPerName(library(), table, scope, *FNames);
        const std::int64_t all = read ? Set.Count() : CountSongs(library(), scope);
        TNameListView* list = NameList(table);
        TShownNames shown;
        std::vector<TNameEntry> entries =
            NameListEntries(FNames->Of(table), counts, all, scope != TSongChoice{}, &shown);
        list->SetEntries(std::move(entries), std::move(shown));
        if (Choice.Of(table)) list->ChooseQuietly(*Choice.Of(table));
    }
    ShowSongCount();
    UpdateActions();
    // The marks waited for the songs' read to end.
    if (FMarksAgain.load())
        QMetaObject::invokeMethod(
            this, [this] { ReadPlayerMarks(); }, Qt::QueuedConnection);
}

void TMainForm::UpdateDatabaseView() {
    FChoice = {};
    ReadSongs(nullptr, kEveryList, {});
    RefreshPlayerMarks();
}

// Selected is not looked at: the entry that lost the selection keeps its
// songs shown, and a choice that changes nothing reads nothing again.
void TMainForm::ChooseName(TNameTable Table, const std::string& Item) {
    const TSongChoice next = FChoice.After(Table, Item);
    if (next == FChoice) return;
    FChoice = next;
    // The lists below the one chosen in are narrowed anew.
    const unsigned lists = Table == TNameTable::Genre    ? ListBit(TNameTable::Artist) | ListBit(TNameTable::Album)
                           : Table == TNameTable::Artist ? ListBit(TNameTable::Album)
                                                         : 0u;
    ReadSongs(FNames, lists, {});
}

void TMainForm::GenreListSelectItem(TNameListView* /*Sender*/, const std::string& Item, bool /*Selected*/) {
    ChooseName(TNameTable::Genre, Item);
}

void TMainForm::ArtistListSelectItem(TNameListView* /*Sender*/, const std::string& Item, bool /*Selected*/) {
    ChooseName(TNameTable::Artist, Item);
}

void TMainForm::AlbumListSelectItem(TNameListView* /*Sender*/, const std::string& Item, bool /*Selected*/) {
    ChooseName(TNameTable::Album, Item);
}

void TMainForm::ApplySongFilter() {
    Songs().SetFilter(TSongFilter::OfTyped(SongFilter->text().toStdString()));
    ShowSongCount();
}

void TMainForm::ShowSongCount() {
    SongCountPanel->setText(SongCountText(Songs().Count(), FLibrarySongCount));
    EmptyLibraryNote->setVisible(FLibrarySongCount == 0);
}

void TMainForm::ShowOutcome(const std::string& Text) {
    OutcomePanel->setText(MessageText(Text));
    OutcomePanel->setToolTip(OutcomePanel->text());  // whole, where the window is too narrow for it
}

void TMainForm::Addsong(const std::string& FileName, const std::string& Directory) {
    orvanta::Addsong(FLibrary, *ID3Engine, *MediaPlayer1, FileName, Directory);
}

void TMainForm::ImportPaths(const std::vector<std::string>& Paths, TFolderScanOptions Options) {
    std::error_code error;
    if (Paths.size() != 1 || std::filesystem::is_directory(Paths.front(), error)) {
        RunImportJob(Paths, Options);
        return;
    }
    // One file: imported at once, as Add File imports it.
    const TPathImportReport report = orvanta::ImportPaths(FLibrary, *ID3Engine, *MediaPlayer1, Paths, Options);
    ShowOutcome(ImportSummary(report));
    RefreshKeepingChoice();
    if (report.Failures.empty()) return;
    // Its reason in a few words, as a report of many gives it; the whole
    // message behind Show Details.
    const TImportFailure& failure = report.Failures.front();
    TJobReport text;
    AddFailure(text, failure.Shown, failure.Message, failure.Reason);
    if (text.FullReasons.empty()) throw Exception(FailureText(failure.Path, failure.Message));
    QMessageBox box(
        QMessageBox::Critical, ApplicationTitle(),
        QStringLiteral("%1 could not be imported: %2.").arg(FileNameText(failure.Shown), MessageText(failure.Reason)),
        QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.setDetailedText(MessageText(ErrorMessageText(failure.Message)));
    box.exec();
}

void TMainForm::RunSongJob(TSongJobKind Kind, TSongJob::TWork Work, std::function<void()> Done) {
    BeginBusy(TBusy::Changes);
    try {
        FSongJobs->Run(Kind, std::move(Work), [this, Kind, done = std::move(Done)](const std::exception_ptr& Failure) {
            EndBusy();
            if (!Failure) {
                done();
                return;
            }
            JobFailed(Kind, Failure);
        });
    } catch (...) {
        EndBusy();
        throw;
    }
}

void TMainForm::JobFailed(TSongJobKind Kind, const std::exception_ptr& Failure) {
    ShowOutcome(FailedJobOutcome(Kind, Failure));
    try {
        RefreshKeepingChoice();
    } catch (const ELibraryFailure&) {
        // The library that stopped the job cannot be read either: the job's
        // message says it all, once.
    }
    std::rethrow_exception(Failure);
}

void TMainForm::RunImportJob(const std::vector<std::string>& Paths, TFolderScanOptions Options) {
    auto report = std::make_shared<TPathImportReport>();
    RunSongJob(
        TSongJobKind::Import,
        [library = FLibrary, Paths, Options, report](TID3Engine& Engine, IMediaLength& Media, TImportProgress& Progress,
                                                     const std::stop_token& Stop) {
            *report = orvanta::ImportPaths(library, Engine, Media, Paths, Options, &Progress, Stop);
        },
        [this, report] { ImportJobEnded(*report); });
}

void TMainForm::ImportJobEnded(const TPathImportReport& Report) {
    ShowOutcome(ImportSummary(Report));
    RefreshKeepingChoice();
    const TJobReport failures = ImportFailureReport(Report);
    if (!failures.Summary.empty()) {
        ShowReport(QMessageBox::Warning, failures.Summary, failures.Details, failures.FullReasons);
    } else if (Report.Found == 0 && !Report.FoldersWithoutSongs.empty()) {
        QStringList texts;
        for (const TFolderWithoutSongs& folder : Report.FoldersWithoutSongs)
            texts << MessageText(NoSongFilesText(folder.Folder, folder.SongsBelow));
        ShowInformation(this, texts.join(QLatin1Char('\n')));
    }
}

void TMainForm::NewOpenDialog() {
    // A dialog once closed watches no folder any more and does not take up
    // watching again: each Add File has a dialog of its own, which starts
    // where the last one was.
    const QString folder = OpenDialog != nullptr ? OpenDialog->directory().absolutePath() : QString();
    delete OpenDialog;
    OpenDialog = new TOpenDialog(this);
    if (!folder.isEmpty()) OpenDialog->setDirectory(folder);
    OpenDialog->OnCanClose = [this](bool& CanClose) { OpenDialogCanClose(CanClose); };
}

void TMainForm::AddFileBtnClick() {
    if (OpenDialog != nullptr && OpenDialog->isVisible()) return;
    NewOpenDialog();
    OpenDialog->open();
}

void TMainForm::OpenDialogCanClose(bool& /*CanClose*/) {
    std::vector<std::string> paths;
    // Qt's file names are turned back into the bytes of the file system, the form in which the
    // library's import takes its paths.
    for (const QString& file : OpenDialog->FileNames()) paths.push_back(FileNameBytes(file));
    ImportPaths(paths);
}

// Takes local files and folders and skips the rest: a drop of one web link and one song gives one
// path. An empty result means that the window has nothing to import, and the drag handlers then do
// not accept it.
std::vector<std::string> TMainForm::DroppedPaths(const QMimeData& Data) {
    std::vector<std::string> paths;
    if (!Data.hasUrls()) return paths;
    for (const QUrl& url : Data.urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths.push_back(FileNameBytes(url.toLocalFile()));
    return paths;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (ChangesAllowed() && !DroppedPaths(*event->mimeData()).empty()) event->acceptProposedAction();
}

void TMainForm::dragMoveEvent(QDragMoveEvent* event) {
    // Asked again on each move, as the drag may last longer than the state it began in.
    if (ChangesAllowed() && !DroppedPaths(*event->mimeData()).empty()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths = DroppedPaths(*event->mimeData());
    if (paths.empty() || !ChangesAllowed()) return;
    event->acceptProposedAction();
    // The program that the files come from waits for the drop to end: the
    // import runs after it, from the event loop. Folders are taken with the
    // choices of Select Folder as its check boxes stand.
    QTimer::singleShot(0, this, [this, paths = std::move(paths)] {
        // The owner of the timer is this window, so the call is dropped if the window is destroyed
        // first.
        RunHandler([&] {
            // Checked a second time, because another task may have begun between the drop and this
            // call. The options are read now, not at the drop.
            if (ChangesAllowed()) ImportPaths(paths, FSelectFolder->Options());
        });
    });
}

// Two degrees of busy. Whole keeps an object in FBusy for as long as a dialog has the program to
// itself, and asking for it again changes nothing. The other kind gives up that object and locks
// only the controls that change the library, so going from a dialog to its job needs no EndBusy in
// between.
void TMainForm::BeginBusy(TBusy Kind) {
    if (Kind == TBusy::Whole) {
        if (!FBusy) FBusy.emplace(*this);
        return;
    }
    FBusy.reset();
    FChangesLocked = true;
    UpdateActions();
}

void TMainForm::EndBusy() {
    FBusy.reset();
    FChangesLocked = false;
    UpdateActions();
    GiveFocusBackSoon();
}

void TMainForm::GiveFocusBackSoon() {
    QTimer::singleShot(0, this, [this] { GiveFocusBack(); });
}

void TMainForm::GiveFocusBack() {
    if (!isVisible() || !isEnabled() || QApplication::activeModalWidget() != nullptr) return;
    // A dialog or a progress dialog still open keeps the keyboard.
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible()) continue;
        if (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog) return;
    }
    // A window that hides leaves the keyboard with itself, and no window
    // system gives it to a window that was disabled meanwhile.
    if (QApplication::activeWindow() != this) activateWindow();
    QWidget* target = FLastFocus;
    if (target == nullptr || target->window() != this || !target->isVisible() || !target->isEnabled())
        target = SongList;
    target->setFocus(Qt::ActiveWindowFocusReason);
}

bool TMainForm::WatchEvent(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::ShortcutOverride && qobject_cast<QLineEdit*>(Watched) != nullptr &&
        Watched->parent() != nullptr && static_cast<QWidget*>(Watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        if (SelectDestenationDisc1->shortcut().matches(QKeySequence(key->keyCombination())) == QKeySequence::ExactMatch)
            return true;  // not taken by the field: the shortcut follows
    }
    if (Event->type() == QEvent::Hide && Watched != this && Watched->isWidgetType()) {
        const auto* window = static_cast<QWidget*>(Watched);
        if (window->isWindow() && (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog))
            GiveFocusBackSoon();
    }
    return false;
}

void TMainForm::UpdateActions() {
    const bool free = !FChangesLocked;
    for (QAction* action : {AddFile1, Add1, SelectDestenationDisc1, RemoveMissing1, UpdateFromFiles1, PutWholeLibrary1,
                            PutNameOnPlayer1, TakeNameOffPlayer1})
        action->setEnabled(free);
    for (QPushButton* button : {AddFolderBtn, AddFileBtn, LoadBtn}) button->setEnabled(free);
    const bool chosen = free && SongList->selectionModel()->hasSelection();
    for (QAction* action : {EditTags1, Remove1, PutOnPlayer1, TakeOffPlayer1}) action->setEnabled(chosen);
}

void TMainForm::AddFolderBtnClick() {
    BeginBusy();
    FSelectFolder->ShowAbove();
}

void TMainForm::SelectFolderOK() {
    // Without a chosen folder the dialog stays open for a choice.
    const std::string folder = FSelectFolder->GetDirectory();
    if (folder.empty()) throw EFolderImportException("No folder is chosen.");
    // A path typed into the dialog may name nothing, or a file.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        throw EFolderImportException("There is no folder " + Quoted(folder) + ".");
    // The progress dialog takes the place of this one; the report of failed
    // files comes with both gone.
    FSelectFolder->hide();
    RunImportJob({folder}, FSelectFolder->Options());
}

void TMainForm::LoadBtnClick() {
    FSelectDrive->ShowAbove();
    BeginBusy();
}

void TMainForm::RefreshKeepingChoice() {
    Songs().FinishLoading();
    std::vector<std::int64_t> chosen_songs;
    for (const int row : SelectedSongRows()) chosen_songs.push_back(Songs().SongId(row));
    const int scrolled = SongList->verticalScrollBar()->value();
    {
        // A name that went with the last of its songs leaves the songs of the
        // names above it shown.
        TSqliteDatabase database(FLibrary.DatabasePath());
        for (const TNameTable table : {TNameTable::Genre, TNameTable::Artist, TNameTable::Album})
            if (FChoice.Of(table) && FindNameId(database, table, *FChoice.Of(table)) == 0)
                FChoice = FChoice.After(table, kAllEntry);
    }
    ReadSongs(nullptr, kEveryList, [this, chosen_songs, scrolled] {
        SelectSongs(chosen_songs);
        SongList->verticalScrollBar()->setValue(scrolled);
    });
    RefreshPlayerMarks();
}

void TMainForm::SelectSongs(const std::vector<std::int64_t>& Ids) {
    if (Ids.empty()) return;
    const std::unordered_set<std::int64_t> wanted(Ids.begin(), Ids.end());
    const TSongListModel& songs = Songs();
    QItemSelection selection;
    for (int row = 0; row < songs.Count(); ++row) {
        if (wanted.count(songs.SongId(row)) == 0) continue;
        int last = row;
        while (last + 1 < songs.Count() && wanted.count(songs.SongId(last + 1)) != 0) ++last;
        selection.select(songs.index(row, 0), songs.index(last, songs.columnCount() - 1));
        row = last;
    }
    if (selection.isEmpty()) return;
    SongList->selectionModel()->setCurrentIndex(selection.first().topLeft(), QItemSelectionModel::NoUpdate);
    SongList->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

std::vector<int> TMainForm::SelectedSongRows() const {
    // By ranges: a choice of a million songs is one range, not a million indexes.
    std::vector<int> rows;
    for (const QItemSelectionRange& range : SongList->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (row < Songs().Count()) rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void TMainForm::Remove1Click() {
    if (!ChangesAllowed()) return;
    Songs().FinishLoading();
    std::vector<std::int64_t> ids;
    for (const int row : SelectedSongRows()) ids.push_back(Songs().SongId(row));
    if (ids.empty()) return;
    const QString question =
        ids.size() == 1 ? QStringLiteral("Remove 1 song from the library? The file stays on disk.")
                        : QStringLiteral("Remove %1 songs from the library? The files stay on disk.").arg(ids.size());
    if (!Confirm(this, question, QStringLiteral("Remove"))) return;
    const int removed = RemoveSongs(FLibrary, ids);
    ShowOutcome("Removed " + SongsText(static_cast<std::size_t>(removed)).toStdString() + " from the library.");
    RefreshKeepingChoice();
}

void TMainForm::RemoveMissing1Click() {
    if (!ChangesAllowed()) return;
    std::vector<TSongPath> missing;
    {
        const TWaitCursor wait;
        missing = MissingSongs(FLibrary);
    }
    if (missing.empty()) {
        ShowInformation(this,
                        QStringLiteral("No song of the library is missing its file: there is nothing to remove."));
        return;
    }
    QStringList paths;
    std::vector<std::int64_t> ids;
    for (const TSongPath& song : missing) {
        paths << FileNameText(song.Path);
        ids.push_back(song.Id);
    }
    const QString question =
        missing.size() == 1 ? QStringLiteral("The file of 1 song is gone. Remove that song from the library?")
                            : QStringLiteral("The files of %1 songs are gone. Remove those songs from the library?")
                                  .arg(missing.size());
    if (!Confirm(this, question, QStringLiteral("Remove"), paths.join(QLatin1Char('\n')))) return;
    const int removed = RemoveSongs(FLibrary, ids);
    ShowOutcome("Removed " + SongsText(static_cast<std::size_t>(removed)).toStdString() + " whose files are gone.");
    RefreshKeepingChoice();
}

void TMainForm::EditTags1Click() {
    if (!ChangesAllowed()) return;
    Songs().FinishLoading();
    const std::vector<int> rows = SelectedSongRows();
    std::vector<std::int64_t> ids;
    ids.reserve(rows.size());
    for (const int row : rows) ids.push_back(Songs().SongId(row));
    std::vector<std::string> row_paths;
    {
        const TWaitCursor wait;
        TSqliteDatabase database(FLibrary.DatabasePath());
        row_paths = ReadSongPaths(database, ids);
    }
    // Each file once: a file imported twice is one tag.
    std::vector<std::string> paths;
    std::vector<int> files;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (row_paths[i].empty() || !seen.insert(row_paths[i]).second) continue;
        paths.push_back(row_paths[i]);
        files.push_back(rows[i]);
    }
    if (paths.empty()) return;
    std::vector<TSongTexts> tags;
    std::vector<std::string> genres;
    {
        const TWaitCursor wait;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            try {
                tags.push_back(ReadSongTexts(*ID3Engine, paths[i]));
            } catch (const std::exception&) {
                // One song's file that cannot be read cannot be saved either;
                // among several, its row stands for it and its save will fail.
                if (paths.size() == 1) throw;
                tags.push_back(RowTexts(Songs(), files[i]));
            }
        }
        genres = GenreChoices(FLibrary);
        SortNames(genres);
    }
    FEditTags->Open(paths, tags, genres);
    BeginBusy();
    FEditTags->ShowAbove();
}

void TMainForm::SaveTags(const std::vector<std::string>& Paths, const TTagChanges& Changes) {
    if (Changes.Empty()) {
        EndBusy();
        ShowOutcome("No tag was changed.");
        return;
    }
    if (Paths.size() <= kDirectSaveLimit) {
        TSongEditReport report;
        try {
            const TWaitCursor wait;
            report = orvanta::SaveTags(FLibrary, *ID3Engine, Paths, Changes);
        } catch (const ELibraryFailure&) {
            // The files before it are saved, and their rows may be too.
            EndBusy();
            JobFailed(TSongJobKind::SaveTags, std::current_exception());
        } catch (...) {
            // The library could not be opened: nothing was written.
            EndBusy();
            throw;
        }
        EndBusy();
        TagsSaved(report);
        return;
    }
    auto report = std::make_shared<TSongEditReport>();
    RunSongJob(
        TSongJobKind::SaveTags,
        [library = FLibrary, Paths, Changes, report](TID3Engine& Engine, IMediaLength& /*Media*/,
                                                     TImportProgress& Progress, const std::stop_token& Stop) {
            *report = orvanta::SaveTags(library, Engine, Paths, Changes, &Progress, Stop);
        },
        [this, report] { TagsSaved(*report); });
}

void TMainForm::TagsSaved(const TSongEditReport& Report) {
    const TJobReport text = SaveTagsReport(Report);
    ShowOutcome(text.Summary);
    RefreshKeepingChoice();
    if (!Report.Failed.empty()) ShowReport(QMessageBox::Warning, text.Summary, text.Details, text.FullReasons);
}

void TMainForm::UpdateFromFiles1Click() {
    if (!ChangesAllowed()) return;
    auto report = std::make_shared<TUpdateReport>();
    RunSongJob(
        TSongJobKind::Update,
        [library = FLibrary, report](TID3Engine& Engine, IMediaLength& Media, TImportProgress& Progress,
                                     const std::stop_token& Stop) {
            *report = UpdateFromFiles(library, Engine, Media, &Progress, Stop);
        },
        [this, report] {
            const TJobReport text = UpdateJobReport(*report);
            ShowOutcome(text.Summary);
            RefreshKeepingChoice();
            std::string summary = text.Summary;
            if (!report->Missing.empty())
                summary += (report->Missing.size() == 1
                                ? std::string(" The file of 1 song is gone")
                                : " The files of " + std::to_string(report->Missing.size()) + " songs are gone") +
                           ": Remove Missing Songs in the File menu takes them out of the library.";
            // The songs it changed, then the files gone and those it could not read.
            QStringList details = UpdatedSongLines(*report);
            for (const std::string& line : text.Details) details << MessageText(line);
            QStringList full_reasons;
            for (const std::string& line : text.FullReasons) full_reasons << MessageText(line);
            ShowReport(report->Failures.empty() ? QMessageBox::Information : QMessageBox::Warning, MessageText(summary),
                       details, full_reasons);
        });
}

void TMainForm::FormShow() { UpdateDatabaseView(); }

void TMainForm::Manual1Click() {
    if (FManual == nullptr) FManual = new THelpForm(this);
    FManual->show();
    FManual->raise();
    FManual->activateWindow();
}

void TMainForm::About1Click() {
    QMessageBox box(QMessageBox::Information, QStringLiteral("About Orvanta Database Manager"),
                    AboutText(FLibrary.DatabasePath()), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.setIconPixmap(windowIcon().pixmap(64, 64));
    box.exec();
}

void TMainForm::Close1Click() { close(); }

QMargins TMainForm::Frame() const {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void TMainForm::PlaceOnScreen(const QRect& Available) {
    QMargins frame = Frame();
    if (frame.isNull()) frame = kFrameAllowance;
    FPlacedFrame = frame;
    const QSize design(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
    setGeometry(FirstWindowPlace(design, minimumSize(), Available, FrameRoom(frame, devicePixelRatioF())));
}

void TMainForm::PlaceWithTheRealFrame() {
    // The window system tells the frame only once the window is on the
    // screen, and without an event of its own; the first place counted an
    // allowance for it. Where the real frame differs, the first place is made
    // again with it, so that the whole window, frame included, is on the
    // screen. A window system that draws no frame never tells one.
    if (!FPlaced || FFrameKnown) return;
    const QMargins frame = Frame();
    if (frame.isNull()) {
        if (++FFrameLooks >= kFrameLooks)
            FFrameKnown = true;
        else
            QTimer::singleShot(kFrameLookInterval, this, [this] { PlaceWithTheRealFrame(); });
        return;
    }
    FFrameKnown = true;
    if (frame == FPlacedFrame) return;
    if (const QScreen* place = screen()) PlaceOnScreen(place->availableGeometry());
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous()) return;  // the window system restoring a minimised window
    if (!FPlaced) {
        FPlaced = true;
        const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
        if (screen != nullptr) PlaceOnScreen(screen->availableGeometry());
        PlaceWithTheRealFrame();
    }
    RunHandler([this] { FormShow(); });
}

void TMainForm::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    // Closing the main window ends the program, whatever dialog is open.
    QCoreApplication::quit();
}

}  // namespace orvanta
