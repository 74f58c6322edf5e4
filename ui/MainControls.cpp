#include "ui/MainControls.h"

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>

#include <utility>

#include "browser/LibraryBrowser.h"
#include "browser/SongListColumns.h"
#include "ui/NameListView.h"
#include "ui/SongListModel.h"
#include "ui/SortListViews.h"

namespace orvanta {

namespace {

// The name lists' height of the design; the song list takes the rest.
constexpr int kNameListHeight = 121;
// The Name column takes the width that the others leave, but not less.
constexpr int kNameColumnMinWidth = 150;

}  // namespace

void TMainControls::CreateControls(QMainWindow& Window) {
    CreateLists(Window);
    CreateMenu(Window);
    CreateStatusBar(Window);
}

void TMainControls::CreateLists(QMainWindow& Window) {
    // The design's controls from top to bottom: the track bar, the three name
    // lists side by side, the song list with its filter, the buttons at the
    // bottom right. A splitter parts the name lists from the song list, which
    // gets whatever room the window gains.
    auto* client = new QWidget(&Window);
    Window.setCentralWidget(client);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(8, 0, 8, 4);
    layout->setSpacing(6);

    TrackBar1 = new QSlider(Qt::Horizontal, client);
    TrackBar1->setRange(0, 50);
    TrackBar1->setValue(40);
    TrackBar1->setTickPosition(QSlider::NoTicks);
    TrackBar1->setFocusPolicy(Qt::NoFocus);
    TrackBar1->hide();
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
    auto* clear_filter = new QShortcut(QKeySequence(Qt::Key_Escape), SongFilter, nullptr, nullptr, Qt::WidgetShortcut);
    QObject::connect(clear_filter, &QShortcut::activated, SongFilter, &QLineEdit::clear);
    songs_layout->addWidget(SongFilter);

    SongList = new TSortListView(songs, new TSongListModel);
    SongList->AddColumn(QStringLiteral("Name"), TLibraryBrowser::kNameColumnWidth);
    SongList->AddColumn(QStringLiteral("Track"), 68, 68);
    SongList->AddColumn(QStringLiteral(" Album"), 152);
    SongList->AddColumn(QStringLiteral("Artist"), 152);
    SongList->AddColumn(QStringLiteral("Genre"), 152);
    SongList->AddColumn(QStringLiteral("Length"), 74, 74);
    // The titles as the player gets them, in Latin letters, where Name shows
    // each song's in its own script; shown from the header's menu.
    SongList->AddColumn(QStringLiteral("On the player"), 152);
    SongList->header()->hideSection(slPlayerName);
    SongList->SetFillColumn(slName, kNameColumnMinWidth);
    SongList->SetGridLines(true);
    SongList->setMinimumHeight(80);
    SongList->AfterDesignLoaded();
    // Several songs can be chosen at once, to remove or edit them together.
    SongList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SongList->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(SongList, &QWidget::customContextMenuRequested, SongList, [this](const QPoint& place) {
        // A click on a song that is not chosen chooses it alone first.
        const QModelIndex row = SongList->indexAt(place);
        if (row.isValid() && !SongList->selectionModel()->isRowSelected(row.row()))
            SongList->selectionModel()->setCurrentIndex(
                row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        SongListMenu->popup(SongList->viewport()->mapToGlobal(place));
    });
    songs_layout->addWidget(SongList, 1);

    // What a newcomer does first, where the songs will be.
    EmptyLibraryNote = new QLabel(
        QStringLiteral("Your library is empty. Add a folder of music with Add Folder (Ctrl+Shift+O) or drag one here."),
        SongList->viewport());
    EmptyLibraryNote->setTextFormat(Qt::PlainText);
    EmptyLibraryNote->setWordWrap(true);
    EmptyLibraryNote->setAlignment(Qt::AlignCenter);
    EmptyLibraryNote->setForegroundRole(QPalette::PlaceholderText);
    EmptyLibraryNote->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* note_layout = new QVBoxLayout(SongList->viewport());
    note_layout->setContentsMargins(24, 24, 24, 24);
    note_layout->addWidget(EmptyLibraryNote);
    EmptyLibraryNote->hide();

    SongListHeaderMenu = new QMenu(SongList);
    ShowPlayerNames1 = SongListHeaderMenu->addAction(QStringLiteral("On the player"));
    ShowPlayerNames1->setCheckable(true);
    ShowPlayerNames1->setToolTip(QStringLiteral("Shows the titles as the player gets them, in Latin letters"));
    QObject::connect(ShowPlayerNames1, &QAction::toggled, SongList,
                     [this](bool shown) { SongList->header()->setSectionHidden(slPlayerName, !shown); });
    SongList->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(SongList->header(), &QWidget::customContextMenuRequested, SongList, [this](const QPoint& place) {
        SongListHeaderMenu->popup(SongList->header()->mapToGlobal(place));
    });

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
}

void TMainControls::CreateMenu(QMainWindow& Window) {
    Menu = Window.menuBar();
    File1 = Menu->addMenu(QStringLiteral("&File"));
    AddFile1 = File1->addAction(QStringLiteral("Add F&ile To Database"));
    AddFile1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Add1 = File1->addAction(QStringLiteral("Add F&older to Database"));
    Add1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    N3 = File1->addSeparator();
    EditTags1 = File1->addAction(QStringLiteral("&Edit Tags\u2026"));
    EditTags1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    Remove1 = File1->addAction(QStringLiteral("&Remove from Library"));
    // Delete removes songs only where the song list has the focus: in the
    // filter field it deletes text.
    Remove1->setShortcut(QKeySequence(Qt::Key_Delete));
    Remove1->setShortcutContext(Qt::WidgetShortcut);
    SongList->addAction(Remove1);
    RemoveMissing1 = File1->addAction(QStringLiteral("Remove &Missing Songs"));
    UpdateFromFiles1 = File1->addAction(QStringLiteral("&Update from Files"));
    N1 = File1->addSeparator();
    PutWholeLibrary1 = File1->addAction(QStringLiteral("Put &Whole Library on Player"));
    SelectDestenationDisc1 = File1->addAction(QStringLiteral("&Create Device Database"));
    SelectDestenationDisc1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    N2 = File1->addSeparator();
    Close1 = File1->addAction(QStringLiteral("C&lose"));
    Close1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    Help1 = Menu->addMenu(QStringLiteral("&Help"));
    Manual1 = Help1->addAction(QStringLiteral("&Manual"));
    Manual1->setShortcut(QKeySequence(Qt::Key_F1));
    About1 = Help1->addAction(QStringLiteral("&About Orvanta Database Manager"));

    SongListMenu = new QMenu(&Window);
    SongListMenu->addAction(EditTags1);
    SongListMenu->addAction(Remove1);
    SongListMenu->addSeparator();
    PutOnPlayer1 = SongListMenu->addAction(QStringLiteral("&Put on Player"));
    TakeOffPlayer1 = SongListMenu->addAction(QStringLiteral("&Take off Player"));
    NameListMenu = new QMenu(&Window);
    PutNameOnPlayer1 = NameListMenu->addAction(QStringLiteral("&Put on Player"));
    TakeNameOffPlayer1 = NameListMenu->addAction(QStringLiteral("&Take off Player"));

    FilterSongs1 = new QAction(QStringLiteral("Filter Songs"), &Window);
    FilterSongs1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    Window.addAction(FilterSongs1);
    QObject::connect(FilterSongs1, &QAction::triggered, SongFilter, [this] {
        SongFilter->setFocus(Qt::ShortcutFocusReason);
        SongFilter->selectAll();
    });
}

void TMainControls::CreateStatusBar(QMainWindow& Window) {
    StatusBar = new QStatusBar(&Window);
    StatusBar->setSizeGripEnabled(false);
    Window.setStatusBar(StatusBar);
    // Song counts and file names are shown as they are, never as markup.
    SongCountPanel = new QLabel(StatusBar);
    OutcomePanel = new QLabel(StatusBar);
    PlayerPanel = new QLabel(StatusBar);
    for (QLabel* panel : {SongCountPanel, OutcomePanel, PlayerPanel}) panel->setTextFormat(Qt::PlainText);
    SongCountPanel->setContentsMargins(0, 0, 16, 0);
    PlayerPanel->setContentsMargins(0, 0, 16, 0);
    StatusBar->addWidget(SongCountPanel);
    StatusBar->addWidget(PlayerPanel);
    StatusBar->addWidget(OutcomePanel, 1);
}

}  // namespace orvanta
