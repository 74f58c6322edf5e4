#pragma once
// The main window's controls under their design names, and the building of
// them: the track bar (hidden: it has no purpose yet), the three name lists
// side by side, the song list with its filter and the note it shows while the
// library is empty, the buttons at the bottom right, the File and Help menus,
// the song list's context menu and its header's, and the status bar with its
// two panels. Only what the controls
// do among themselves is wired here; the main window hands their events to
// its handlers.

#include <QSize>

class QAction;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class QSlider;
class QSplitter;
class QStatusBar;

namespace orvanta {

class TNameListView;
class TSortListView;

struct TMainControls {
    // The client area of the design: everything below the menu bar, the
    // status bar included.
    static constexpr QSize kClientSize{969, 776};

    // Builds every control into Window: its central widget, its menu bar and
    // its status bar.
    void CreateControls(QMainWindow& Window);

    // The design's track bar, with its design values; it does nothing, so it
    // is hidden and out of the tab order until it has a purpose.
    QSlider* TrackBar1 = nullptr;
    TNameListView* GenreList = nullptr;
    TNameListView* ArtistList = nullptr;
    TNameListView* AlbumList = nullptr;
    QSplitter* ListSplitter = nullptr;
    QLineEdit* SongFilter = nullptr;
    TSortListView* SongList = nullptr;
    QLabel* EmptyLibraryNote = nullptr;  // over the song list while the library holds no song
    QPushButton* AddFolderBtn = nullptr;
    QPushButton* AddFileBtn = nullptr;
    QPushButton* LoadBtn = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* SongCountPanel = nullptr;  // the songs shown and in the library
    QLabel* OutcomePanel = nullptr;    // how the last import or export went
    QLabel* PlayerPanel = nullptr;     // what goes on the player
    QMenuBar* Menu = nullptr;
    QMenu* File1 = nullptr;
    QAction* AddFile1 = nullptr;
    QAction* Add1 = nullptr;
    QAction* N3 = nullptr;
    QAction* EditTags1 = nullptr;
    QAction* Remove1 = nullptr;
    QAction* RemoveMissing1 = nullptr;
    QAction* UpdateFromFiles1 = nullptr;
    QAction* PutWholeLibrary1 = nullptr;  // the player's choice back to the whole library
    QAction* N1 = nullptr;
    QAction* SelectDestenationDisc1 = nullptr;
    QAction* N2 = nullptr;
    QAction* Close1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* Manual1 = nullptr;  // F1
    QAction* About1 = nullptr;
    QAction* FilterSongs1 = nullptr;      // Ctrl+F: to the filter field
    QMenu* SongListMenu = nullptr;        // the song list's context menu
    QMenu* SongListHeaderMenu = nullptr;  // its header's: which columns show
    QAction* ShowPlayerNames1 = nullptr;  // the column "On the player"
    QAction* PutOnPlayer1 = nullptr;      // the songs chosen, put on the player
    QAction* TakeOffPlayer1 = nullptr;
    // The name lists' context menu, for the entry it was opened on.
    QMenu* NameListMenu = nullptr;
    QAction* PutNameOnPlayer1 = nullptr;
    QAction* TakeNameOffPlayer1 = nullptr;

private:
    void CreateLists(QMainWindow& Window);
    void CreateMenu(QMainWindow& Window);
    void CreateStatusBar(QMainWindow& Window);
};

}  // namespace orvanta
