#pragma once
// The library browser: fills the main window's song list and its three name
// lists from the library database, and narrows the song list to one genre,
// artist or album. It only reads the database, opens its own connection for
// every refresh and selection, and keeps no state beyond what the lists hold.
// It decides the position of every entry; the lists only show them. It fills
// them with the library's texts (Latin-1: what the player gets), or, asked
// to, with what the window shows: the tags' own texts where the library keeps
// them, every text then in UTF-8.

#include <initializer_list>
#include <memory>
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

    // From now on every text the lists get is the one the window shows, in
    // UTF-8: a song's own title and names where its tag has them, a name as
    // most of its songs spell it; the name lists ordered by those texts, the
    // songs still by the library's titles.
    void ShowTagTexts() { FTagTexts = true; }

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
    // connection the cursor runs on. Under ShowTagTexts the row's own texts
    // follow the nine columns of Songs, in the order title, artist, album,
    // genre.
    void AddSongRow(TNameLookups& Names, const TSqliteQueryResults& Songs);

private:
    // Filter: the songs of one name, its id bound to the "?"; TagTexts the
    // same with the songs' own texts after their columns.
    void ShowFilteredSongs(TNameTable Table, const TStatementText& Filter, const TStatementText& TagTexts,
                           const std::string& Caption);
    // The songs of Songs (TagTexts: with their own texts) as ShowTagTexts
    // asks for them.
    std::unique_ptr<TSqliteQueryResults> OpenSongs(TSqliteDatabase& Database, const TStatementText& Songs,
                                                   const TStatementText& TagTexts,
                                                   std::initializer_list<TSqlValue> Values);
    // A text for the lists: Latin-1, or under ShowTagTexts the tag's own
    // text Own where there is one, else Latin1 in UTF-8.
    std::string ListText(const std::string& Latin1, const std::string& Own = {}) const;
    // Adds a row for each of the cursor's songs; returns how many.
    int FillSongList(TNameLookups& Names, TSqliteQueryResults& Songs);
    void FillNameList(TNameTable Table, TSqliteDatabase& Database);
    // The name list of Table as ShowTagTexts asks for it.
    void FillShownNameList(TNameTable Table, TSqliteDatabase& Database);
    void FillNameList(IListView& List, const TStatementText& SQL, TSqliteDatabase& Database);

    TLibraryLocation FLibrary;
    IListView& FSongList;
    IListView& FGenreList;
    IListView& FArtistList;
    IListView& FAlbumList;
    int FLibrarySongCount = 0;
    bool FTagTexts = false;
    bool FSongTagTexts = false;  // the songs being read carry their own texts
};

}  // namespace orvanta
