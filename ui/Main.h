#pragma once
// The main window: the library's song list and its three name lists, the
// buttons and menu entries that add songs and export the library, and the
// components that those actions share.

#include <QMainWindow>

#include <memory>
#include <optional>
#include <string>

#include "browser/LibraryBrowser.h"
#include "ui/QtListViews.h"
#include "ui/WindowDisabler.h"

class QAction;
class QMenu;
class QMenuBar;
class QPushButton;
class QSlider;
class QStatusBar;
class TForm1;
class TForm2;
class IMediaLength;
class TID3Engine;
class TNameListView;
class TOpenDialog;
class TSortListView;

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    // The window over the library at Library.
    explicit TMainForm(TLibraryLocation Library);
    ~TMainForm() override;

    // The dialogs that the buttons open; they are created after this window.
    void SetDialogs(TForm1* SelectFolder, TForm2* SelectDrive);

    // Browser (refresh and the list events).
    void UpdateDatabaseView();
    void GenreListSelectItem(TNameListView* Sender, const std::string& Item, bool Selected);
    void ArtistListSelectItem(TNameListView* Sender, const std::string& Item, bool Selected);
    void AlbumListSelectItem(TNameListView* Sender, const std::string& Item, bool Selected);
    void SongListCustomSort(TSortListView* Sender, int ColIndex, const std::string& Str1, const std::string& Str2,
                            int& Res, bool& Handled);

    // Import: one file through the open-file dialog, or a whole folder.
    void Addsong(const std::string& FileName, const std::string& Directory);
    void AddFileBtnClick();
    void OpenDialogCanClose(bool& CanClose);
    void AddFolderBtnClick();
    void SelectFolderOK();

    // Export: the Select Drive dialog.
    void LoadBtnClick();

    void FormShow();
    void Close1Click();

    // The window takes no action from BeginBusy until EndBusy: while the
    // Select Folder or Select Drive dialog is open or the export runs.
    // Whichever of them ends first ends it.
    void BeginBusy();
    void EndBusy();

    // Controls, under their design names.
    QSlider* TrackBar1;
    TNameListView* GenreList;
    TNameListView* ArtistList;
    TNameListView* AlbumList;
    TSortListView* SongList;
    QPushButton* AddFolderBtn;
    QPushButton* AddFileBtn;
    QPushButton* LoadBtn;
    QStatusBar* StatusBar;
    QMenuBar* Menu;
    QMenu* File1;
    QAction* AddFile1;
    QAction* Add1;
    QAction* N1;
    QAction* SelectDestenationDisc1;
    QAction* N2;
    QAction* Close1;
    // The components that every import uses: the length service stands in for
    // the media player, the tag engine reads the tags.
    TOpenDialog* OpenDialog;
    std::unique_ptr<IMediaLength> MediaPlayer1;
    std::unique_ptr<TID3Engine> ID3Engine;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls(QWidget* client);
    void CreateMenu();

    TForm1* FSelectFolder = nullptr;
    TForm2* FSelectDrive = nullptr;
    bool FPlaced = false;
    std::optional<TWindowDisabler> FBusy;
    std::unique_ptr<TQtListView> FSongRows;
    std::unique_ptr<TQtListView> FGenreRows;
    std::unique_ptr<TQtListView> FArtistRows;
    std::unique_ptr<TQtListView> FAlbumRows;
    std::unique_ptr<TLibraryBrowser> FBrowser;
    TLibraryLocation FLibrary;
};
