#pragma once
// The main window: the library's song list with its filter and its three name
// lists, the buttons and menu entries that add, edit and remove songs and
// export the library, the status bar that counts the songs and tells how the
// last import or export went, and the components that those actions share.

#include <QMainWindow>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/SongChoice.h"
#include "browser/SongSet.h"
#include "database/LibraryPath.h"
#include "import/FolderImport.h"
#include "import/SongJob.h"
#include "platform/Worker.h"
#include "ui/DialogOwner.h"
#include "ui/MainControls.h"
#include "ui/WindowDisabler.h"

class QMimeData;

namespace orvanta {

class TEditTagsForm;
class THelpForm;
class TForm1;
class TForm2;
class TSongJobForm;
enum class TSongJobKind;
class TSongListModel;
struct TChoiceMarks;
class TPlayerChoice;
struct TPathImportReport;
struct TSongEditReport;
struct TTagChanges;
class IMediaLength;
class TID3Engine;
class TNameListView;
class TOpenDialog;
class TSortListView;

// The main window's first place on a screen whose free area is Available: the
// window's size of the design, shrunk to fit that area with the window's
// frame, never below Minimum; centred on the area, but never with its frame's
// top or left edge outside it, so that the title bar and the menu stay on the
// screen.
QRect FirstWindowPlace(QSize Design, QSize Minimum, const QRect& Available, const QMargins& Frame);

// The room to leave for a frame that the window system reports as Frame at
// the screen's Scale: at a scale that is no whole number the frame's width
// in the screen's own pixels reaches the window rounded to its pixels, up to
// one short on each side, so that one more is left there.
QMargins FrameRoom(const QMargins& Frame, qreal Scale);

// The main window, its controls (TMainControls) and the window its dialogs
// work for (IDialogOwner).
class TMainForm : public QMainWindow, public TMainControls, public IDialogOwner {
    Q_OBJECT

public:
    // The smallest the window can be made, in logical pixels.
    static constexpr QSize kMinimumSize{640, 480};

    // The window over the library at Library.
    explicit TMainForm(TLibraryLocation Library);
    ~TMainForm() override;

    // The dialogs that the buttons open and the progress dialog of the jobs
    // over many songs; they are created after this window, and this window
    // takes what their OK and Save hand over.
    void SetDialogs(TForm1* SelectFolder, TForm2* SelectDrive, TSongJobForm* SongJobs, TEditTagsForm* EditTags);

    // Browser (refresh and the list events). The refresh shows every song
    // and fills the three name lists, each name with its songs' count. A
    // genre chosen narrows Artists and Albums to the names among its songs,
    // an artist narrows Albums; the songs shown are those of the names
    // chosen, together. A large library shows its first songs at once and
    // the rest, with the name lists, once they are read.
    void UpdateDatabaseView();
    void GenreListSelectItem(TNameListView* Sender, const std::string& Item, bool Selected);
    void ArtistListSelectItem(TNameListView* Sender, const std::string& Item, bool Selected);
    void AlbumListSelectItem(TNameListView* Sender, const std::string& Item, bool Selected);
    // The song list's rows.
    TSongListModel& Songs() const;
    // The names chosen, whose songs are shown.
    const TSongChoice& Choice() const { return FChoice; }
    // How many songs the library held at the last read.
    std::int64_t LibrarySongCount() const { return FLibrarySongCount; }

    // The lists filled again after the library changed, keeping what the user
    // chose where it still exists: the name chosen in a name list (or else
    // every song), the filter, the order, the songs chosen and the scrolling.
    void RefreshKeepingChoice();

    // Import. Every import of the window goes through ImportPaths: each file
    // as Add File imports it and each folder as Add Folder does, with
    // Options. One file is imported at once; anything more runs as a job on
    // a worker thread with the progress dialog while the window takes no
    // changes. Then the refresh, the outcome in the status bar, and one
    // report of every file that failed (or the message that no song file was
    // found).
    void ImportPaths(const std::vector<std::string>& Paths, TFolderScanOptions Options = {});
    void Addsong(const std::string& FileName, const std::string& Directory);
    void AddFileBtnClick();
    void OpenDialogCanClose(bool& CanClose);
    void AddFolderBtnClick();
    void SelectFolderOK();
    // The local files and folders of a drag's data; empty when it has none.
    static std::vector<std::string> DroppedPaths(const QMimeData& Data);

    // Export: the Select Drive dialog.
    void LoadBtnClick();

    // What goes on the player (MainPlayer.cpp): the check box at the start of
    // each song row and name entry, the context menus' Put on Player and Take
    // off Player, File's Put Whole Library on Player, and the status bar's
    // "On the player: …". Each change is one write of the library's choice,
    // then the marks and the totals are read again; the lists stay as they are.
    void PutOnPlayer1Click(bool OnPlayer);
    void PutNameOnPlayer(TNameListView* List, const std::string& Caption, bool OnPlayer);
    void PutWholeLibrary1Click();
    void RefreshPlayerMarks();

    // The rows of the songs chosen in the song list, top to bottom.
    std::vector<int> SelectedSongRows() const;
    // Removing songs from the library (never their files), each after a
    // confirmation.
    void Remove1Click();
    void RemoveMissing1Click();
    // Editing tags: the Edit Tags dialog for the songs chosen, and the save
    // it asks for (a few files at once, more as a job), then the refresh and
    // a report of the files that could not be saved.
    void EditTags1Click();
    void SaveTags(const std::vector<std::string>& Paths, const TTagChanges& Changes);
    // Every song's file read again, as a job, then a report of what changed
    // and which files are gone.
    void UpdateFromFiles1Click();

    void FormShow();
    void Close1Click();
    // Help: the manual in a window of its own (F1), and the About box.
    void Manual1Click();
    void About1Click();

    // What the window takes while another window or a job is at work.
    enum class TBusy {
        // Nothing at all: while a dialog of its own is open (Select Folder,
        // Select Drive, Edit Tags) or the export runs.
        Whole,
        // No change of the library and no other job, while a job over many
        // songs runs; the lists can still be browsed, scrolled and filtered.
        Changes,
    };
    // The window is busy from BeginBusy until EndBusy, whichever of those
    // ends first; a later BeginBusy takes the place of an earlier one.
    void BeginBusy(TBusy Kind = TBusy::Whole);
    void EndBusy() override;
    // Whether an action that changes the library may start now.
    bool ChangesAllowed() const { return !FBusy && !FChangesLocked; }

    // The window's first size and place on a screen whose free area is
    // Available (the show handler gives it the window's own screen's).
    void PlaceOnScreen(const QRect& Available);

    // Gives the keyboard back to this window once nothing else of the
    // program is open: to the control that had it last, or the song list
    // when that one is gone, hidden or disabled. Runs whenever a dialog, a
    // box or a progress dialog closes and when the window takes input again.
    void GiveFocusBack();

    // The status bar's outcome of the last import or export (UTF-8).
    void ShowOutcome(const std::string& Text) override;
    QWidget& OwnerWindow() override { return *this; }

    // The components that every import uses: the length service stands in for
    // the media player, the tag engine reads the tags. The open-file dialog
    // is the one of the last Add File (a new one for each; none before the
    // first, since even a hidden one watches its folder).
    TOpenDialog* OpenDialog = nullptr;
    std::unique_ptr<IMediaLength> MediaPlayer1;
    std::unique_ptr<TID3Engine> ID3Engine;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The controls' events to the handlers below.
    void ConnectControls();
    void NewOpenDialog();

    // Reads the songs of the choice (Names: the library's names, or none to
    // read them anew), then refills the name lists of Lists (bits of
    // 1 << TNameTable) and runs After, at once or once a large choice is read.
    void ReadSongs(std::shared_ptr<const TNameTables> Names, unsigned Lists, std::function<void()> After);
    void SongsRead(const TSongSet& Set, const TSongChoice& Choice, unsigned Lists);
    void ChooseName(TNameTable Table, const std::string& Item);
    TNameListView* NameList(TNameTable Table) const;
    void ApplySongFilter();
    void ShowSongCount();
    // The actions that change the library are offered while changes are
    // allowed; those on chosen songs only while songs are chosen.
    void UpdateActions();
    void SelectSongs(const std::vector<std::int64_t>& Ids);
    // Runs Work as a job with the progress dialog while the window takes no
    // changes; when it ends the window takes them again and, unless the work
    // failed (the outcome says so, the lists are refreshed and the failure
    // is reported), Done runs.
    void RunSongJob(TSongJobKind Kind, TSongJob::TWork Work, std::function<void()> Done);
    // A job that raised Failure: the outcome in the status bar, the lists
    // refreshed, then Failure raised again for its error box.
    [[noreturn]] void JobFailed(TSongJobKind Kind, const std::exception_ptr& Failure);
    void RunImportJob(const std::vector<std::string>& Paths, TFolderScanOptions Options);
    void ImportJobEnded(const TPathImportReport& Report);
    void TagsSaved(const TSongEditReport& Report);
    // The check boxes and menus of the player's choice.
    void ConnectPlayerChoice();
    void PutSongsOnPlayer(const std::vector<std::int64_t>& Ids, bool OnPlayer);
    void ShowPlayerTotals();
    // Whether the song of a row goes on the player.
    bool SongGoes(int Row) const;
    // The names' marks and the totals read on the worker, then shown.
    void ReadPlayerMarks();

    // GiveFocusBack once the event under way is done: a dialog that ends
    // gives the window its input back before it hides itself.
    void GiveFocusBackSoon();
    // Every event of the program, seen before its receiver: a window that
    // closes gives the keyboard back here, and a text field of this window
    // leaves Ctrl+E to the export. True when it takes the event.
    bool WatchEvent(QObject* Watched, QEvent* Event);
    QObject* FEventWatcher = nullptr;
    // The window's frame as the window system reports it; none before the
    // window is first on the screen.
    QMargins Frame() const;
    void PlaceWithTheRealFrame();

    TForm1* FSelectFolder = nullptr;
    TForm2* FSelectDrive = nullptr;
    TSongJobForm* FSongJobs = nullptr;
    TEditTagsForm* FEditTags = nullptr;
    bool FPlaced = false;
    // The frame the first place counted, and whether the window system has
    // told the real one since.
    QMargins FPlacedFrame;
    bool FFrameKnown = false;
    int FFrameLooks = 0;
    THelpForm* FManual = nullptr;
    QPointer<QWidget> FLastFocus;  // the control of this window that had the keyboard last
    std::optional<TWindowDisabler> FBusy;
    bool FChangesLocked = false;
    TSongChoice FChoice;
    std::shared_ptr<const TNameTables> FNames;  // as the last whole read found them
    std::int64_t FLibrarySongCount = 0;
    TLibraryLocation FLibrary;
    std::unique_ptr<TChoiceMarks> FMarks;
    std::unique_ptr<TPlayerChoice> FChoiceRules;
    bool FSizesFilled = false;
    std::atomic<bool> FMarksAgain{false};
    // The name list and entry that the name lists' context menu was opened on.
    TNameListView* FMenuList = nullptr;
    std::string FMenuCaption;
    // Reads the names' marks and the totals; last, so that it is joined
    // before anything it uses goes.
    TWorker FMarksWorker;
};

}  // namespace orvanta
