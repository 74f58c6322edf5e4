#pragma once
// The library browser: fills the main window's song list and its three name
// lists from the library database, and narrows the song list to one genre,
// artist or album. It only reads the database, opens its own connection for
// every refresh and selection, and keeps no state beyond what the lists hold.
// It decides the position of every entry; the lists only show them. It fills
// them with the library's texts (Latin-1: what the player gets), or, asked
// to, with what the window shows: the tags' own texts where the library keeps
// them, every text then in UTF-8.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/ListViews.h"
#include "browser/NameOrder.h"
#include "database/LibraryPath.h"
#include "database/SongColumns.h"

namespace orvanta {

class TNameLookups;
class TSqliteDatabase;
class TSqliteQueryResults;

// The current song of a Songs cursor as a row of the song list shows it,
// each cell read when it is asked for (the album, artist and genre names
// looked up then): the texts are valid until the cursor moves on. Where the
// cursor carries the songs' own texts (OwnTexts), the Own… cells give them in
// UTF-8, empty where a song's tag has none beyond Latin-1.
class TSongCells {
public:
    TSongCells(const TSqliteQueryResults& Songs, TNameLookups& Names, bool OwnTexts = false)
        : FSongs(Songs), FNames(Names), FOwnTexts(OwnTexts) {}

    std::string_view Name() const;
    std::string_view Track() const;
    std::string_view Album() const;
    std::string_view Artist() const;
    std::string_view Genre() const;
    std::int64_t Length() const;  // whole seconds; FormatLength gives the cell
    std::string_view Directory() const;
    std::string_view FileName() const;
    std::int64_t Id() const;

    std::string_view OwnName() const { return Own(0); }
    std::string_view OwnArtist() const { return Own(1); }
    std::string_view OwnAlbum() const { return Own(2); }
    std::string_view OwnGenre() const { return Own(3); }

private:
    std::string_view Own(int Column) const;

    const TSqliteQueryResults& FSongs;
    TNameLookups& FNames;
    bool FOwnTexts;
};
using TSongVisitor = std::function<void(const TSongCells&)>;
using TNameVisitor = std::function<void(std::string_view)>;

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
    // songs still by the library's titles. The songs that ReadSongs hands
    // over carry their own texts.
    void ShowTagTexts() { FTagTexts = true; }

    // Refills the song list with all songs by title and each name list with
    // "All" first and the names of its table in the order of CompareNames.
    // On an error the lists keep what was added up to the failing statement.
    void UpdateDatabaseView();

    // Refills only the name list of Table, as UpdateDatabaseView does; the
    // songs are not read.
    void UpdateNameList(TNameTable Table);

    // The rows that UpdateDatabaseView puts in the song list, and those
    // that selecting Caption in the name list of Table shows, each handed to
    // Visit as it is read, in the list's order: nothing is held, so that a
    // library of any size is read in the memory of a few rows.
    void ReadSongs(const TSongVisitor& Visit);
    void ReadSongs(TNameTable Table, const std::string& Caption, const TSongVisitor& Visit);

    // The entries that UpdateNameList puts in the list of Table, "All" first,
    // handed to Visit once the table has been read whole.
    void ReadNameList(TNameTable Table, const TNameVisitor& Visit);

    // Selection events of the name lists: show the songs of the entry whose
    // caption is given, whether it gained or lost the selection.
    void GenreListSelectItem(const std::string& Caption, bool Selected);
    void ArtistListSelectItem(const std::string& Caption, bool Selected);
    void AlbumListSelectItem(const std::string& Caption, bool Selected);

    // Refills the song list with the songs that go to the player (the
    // player's choice), by title, as UpdateDatabaseView shows them.
    void ShowPlayerSongs();
    // The rows ShowPlayerSongs shows, handed to Visit as they are read.
    void ReadPlayerSongs(const TSongVisitor& Visit);

    // How many songs the library held at the last refresh or selection (0
    // before the first): the song list shows that many or, after a
    // selection, some of them.
    int LibrarySongCount() const { return FLibrarySongCount; }

    // Width rule for column 0, run after every row added to the song list.
    // The browser calls it itself right after each AddRow on SongList, so the
    // list need not raise an insert event of its own.
    void SongListInsert();

    // Appends one song row with the cells of Song, cell by cell: a cell
    // that fails leaves the row with the cells before it.
    void AddSongRow(const TSongCells& Song);

private:
    static TNamePool ReadNames(TNameTable Table, TSqliteDatabase& Database);
    // Hands Names to Visit in the one order of names.
    static void VisitInOrder(const TNamePool& Names, const TNameVisitor& Visit);
    // The names of Table as the window shows them (UTF-8), in their order.
    static std::vector<std::string> ReadShownNames(TNameTable Table, TSqliteDatabase& Database);
    // Hands each song of the cursor to Visit; returns how many. OwnTexts:
    // the cursor carries the songs' own texts after their columns.
    static int VisitSongs(TSqliteDatabase& Database, TSqliteQueryResults& Songs, bool OwnTexts,
                          const TSongVisitor& Visit);
    // The songs of an entry of Table's list (every song for "All"), with
    // their own texts under ShowTagTexts where the library keeps some.
    int VisitEntrySongs(TSqliteDatabase& Database, TNameTable Table, const std::string& Caption,
                        const TSongVisitor& Visit);
    // A text for the lists: Latin-1, or under ShowTagTexts the tag's own
    // text Own where there is one, else Latin1 in UTF-8.
    std::string ListText(std::string_view Latin1, std::string_view Own = {}) const;
    // Hands each song that goes to the player to Visit; returns how many
    // songs the library holds.
    static int VisitPlayerSongs(TSqliteDatabase& Database, const TSongVisitor& Visit);
    // Refills the song list with the songs of Caption in Table's list.
    void ShowFilteredSongs(TNameTable Table, const std::string& Caption);
    void FillNameList(TNameTable Table, TSqliteDatabase& Database);
    IListView& NameList(TNameTable Table);

    TLibraryLocation FLibrary;
    IListView& FSongList;
    IListView& FGenreList;
    IListView& FArtistList;
    IListView& FAlbumList;
    int FLibrarySongCount = 0;
    bool FTagTexts = false;
};

}  // namespace orvanta
