#pragma once
// The library browser: fills the main window's song list and its three name
// lists from the library database, and narrows the song list to one genre,
// artist or album. It only reads the database, opens its own connection for
// every refresh and selection, and keeps no state beyond what the lists hold.
// It decides the position of every entry; the lists only show them.

#include <string>

#include "browser/ListViews.h"
#include "database/LibraryPath.h"
#include "database/SongColumns.h"

namespace orvanta {

class TNameLookups;
class TSqliteDatabase;
class TSqliteQueryResults;

class TLibraryBrowser {
public:
    // Column 0 of the song list: its width at design, and while the list
    // holds at least kNarrowRowCount rows (room for the vertical scroll bar).
    static constexpr int kNameColumnWidth = 351;
    static constexpr int kNarrowNameColumnWidth = 334;
    static constexpr int kNarrowRowCount = 30;

    // The lists are the window's; they must outlive the browser.
    TLibraryBrowser(TLibraryLocation Library, IListView& SongList, IListView& GenreList, IListView& ArtistList,
                    IListView& AlbumList);

    // Refills the song list with all songs by title and each name list with
    // "All" first and the names of its table in the order of CompareNames.
    // On an error the lists keep what was added up to the failing statement.
    void UpdateDatabaseView();

    // Refills only the name list of Table, as UpdateDatabaseView does; the
    // songs are not read.
    void UpdateNameList(TNameTable Table);

    // Selection events of the name lists: show the songs of the entry whose
    // caption is given, whether it gained or lost the selection.
    void GenreListSelectItem(const std::string& Caption, bool Selected);
    void ArtistListSelectItem(const std::string& Caption, bool Selected);
    void AlbumListSelectItem(const std::string& Caption, bool Selected);

    // Refills the song list with the songs that go to the player (the
    // player's choice), by title, as UpdateDatabaseView shows them.
    void ShowPlayerSongs();

    // How many songs the library held at the last refresh or selection (0
    // before the first): the song list shows that many or, after a
    // selection, some of them.
    int LibrarySongCount() const { return FLibrarySongCount; }

    // Width rule for column 0, run after every row added to the song list.
    // The browser calls it itself right after each AddRow on SongList, so the
    // list need not raise an insert event of its own.
    void SongListInsert();

    // Appends one song row built from the current row of a Songs cursor. The
    // album, artist and genre names come from Names, which belongs to the
    // connection the cursor runs on.
    void AddSongRow(TNameLookups& Names, const TSqliteQueryResults& Songs);

private:
    // Filter: the songs of one name, its id bound to the "?".
    void ShowFilteredSongs(TNameTable Table, const TStatementText& Filter, const std::string& Caption);
    // Adds a row for each of the cursor's songs; returns how many.
    int FillSongList(TNameLookups& Names, TSqliteQueryResults& Songs);
    void FillNameList(TNameTable Table, TSqliteDatabase& Database);
    void FillNameList(IListView& List, const TStatementText& SQL, TSqliteDatabase& Database);

    TLibraryLocation FLibrary;
    IListView& FSongList;
    IListView& FGenreList;
    IListView& FArtistList;
    IListView& FAlbumList;
    int FLibrarySongCount = 0;
};

}  // namespace orvanta
