#include "browser/LibraryBrowser.h"

#include <cstdint>
#include <vector>

#include "browser/LengthText.h"
#include "browser/NameLookups.h"
#include "browser/NameOrder.h"
#include "browser/SongChoice.h"
#include "database/NameRows.h"
#include "database/PlayerChoice.h"
#include "database/sqlite3dll.h"

namespace orvanta {

namespace {

constexpr TStatementText kAllSongs = "SELECT * FROM Songs ORDER BY Name";

}  // namespace

TLibraryBrowser::TLibraryBrowser(TLibraryLocation Library, IListView& SongList, IListView& GenreList,
                                 IListView& ArtistList, IListView& AlbumList)
    : FLibrary(std::move(Library)),
      FSongList(SongList),
      FGenreList(GenreList),
      FArtistList(ArtistList),
      FAlbumList(AlbumList) {}

void TLibraryBrowser::UpdateDatabaseView() {
    TSqliteDatabase Database(FLibrary.DatabasePath());
    TNameLookups Names(Database);
    FSongList.Clear();
    FLibrarySongCount = FillSongList(Names, *Database.OpenQuery(kAllSongs));
    for (const TNameTable Table : {TNameTable::Genre, TNameTable::Artist, TNameTable::Album})
        FillNameList(Table, Database);
}

void TLibraryBrowser::UpdateNameList(TNameTable Table) {
    TSqliteDatabase Database(FLibrary.DatabasePath());
    FillNameList(Table, Database);
}

void TLibraryBrowser::FillNameList(TNameTable Table, TSqliteDatabase& Database) {
    switch (Table) {
        case TNameTable::Genre: FillNameList(FGenreList, "SELECT Name FROM Genre ORDER BY Name", Database); break;
        case TNameTable::Artist: FillNameList(FArtistList, "SELECT Name FROM Artist ORDER BY Name", Database); break;
        case TNameTable::Album: FillNameList(FAlbumList, "SELECT Name FROM Album ORDER BY Name", Database); break;
    }
}

// Selected is not looked at: the entry that lost the selection is filtered
// for as well, so that its songs stay shown when nothing is selected. The
// name's id is bound where the statement once held it in quotes, and as the
// integer it is.
void TLibraryBrowser::GenreListSelectItem(const std::string& Caption, [[maybe_unused]] bool Selected) {
    ShowFilteredSongs(TNameTable::Genre, "SELECT * FROM Songs WHERE Genre = ? ORDER BY Name", Caption);
}

void TLibraryBrowser::ArtistListSelectItem(const std::string& Caption, [[maybe_unused]] bool Selected) {
    ShowFilteredSongs(TNameTable::Artist, "SELECT * FROM Songs WHERE Artist = ? ORDER BY Name", Caption);
}

void TLibraryBrowser::AlbumListSelectItem(const std::string& Caption, [[maybe_unused]] bool Selected) {
    ShowFilteredSongs(TNameTable::Album, "SELECT * FROM Songs WHERE Album = ? ORDER BY Name", Caption);
}

void TLibraryBrowser::ShowPlayerSongs() {
    TSqliteDatabase Database(FLibrary.DatabasePath());
    const TPlayerChoice Choice = TPlayerChoice::Read(Database);
    TNameLookups Names(Database);
    FSongList.Clear();
    int Count = 0;
    const auto Songs = Database.OpenQuery(kAllSongs);
    for (; !Songs->AtEnd(); Songs->NextRow()) {
        ++Count;
        if (Choice.Goes({Songs->ColumnInteger(scId), Songs->ColumnInteger(scGenre), Songs->ColumnInteger(scArtist),
                         Songs->ColumnInteger(scAlbum)}))
            AddSongRow(Names, *Songs);
    }
    FLibrarySongCount = Count;
}

void TLibraryBrowser::SongListInsert() {
    FSongList.SetColumnWidth(0, FSongList.RowCount() < kNarrowRowCount ? kNameColumnWidth : kNarrowNameColumnWidth);
}

void TLibraryBrowser::AddSongRow(TNameLookups& Names, const TSqliteQueryResults& Songs) {
    IListRow& Row = FSongList.AddRow();
    SongListInsert();
    Row.SetCaption(Songs.ColumnText(scName));
    Row.AppendSubItem(Songs.ColumnText(scTrack));
    // Ids are held in 32 bits, as everywhere else in the program.
    Row.AppendSubItem(Names.AlbumName(static_cast<std::int32_t>(Songs.ColumnInteger(scAlbum))));
    Row.AppendSubItem(Names.ArtistName(static_cast<std::int32_t>(Songs.ColumnInteger(scArtist))));
    Row.AppendSubItem(Names.GenreName(static_cast<std::int32_t>(Songs.ColumnInteger(scGenre))));
    Row.AppendSubItem(FormatLength(Songs.ColumnInteger(scLength)));
    Row.SetFilePath(Songs.ColumnText(scDirectory) + Songs.ColumnText(scFileName));
    Row.SetSongId(Songs.ColumnInteger(scId));
}

void TLibraryBrowser::ShowFilteredSongs(TNameTable Table, const TStatementText& Filter, const std::string& Caption) {
    TSqliteDatabase Database(FLibrary.DatabasePath());
    const bool All = Caption == kAllEntry;
    // No matching row gives id 0, which no row has: an empty list.
    const std::int64_t Id = All ? 0 : FindNameId(Database, Table, Caption);
    TNameLookups Names(Database);
    FSongList.Clear();
    const int Shown = FillSongList(Names, *(All ? Database.OpenQuery(kAllSongs) : Database.OpenQuery(Filter, {Id})));
    if (All) {
        FLibrarySongCount = Shown;
    } else {
        auto Count = Database.OpenQuery("SELECT COUNT(*) FROM Songs");
        FLibrarySongCount = static_cast<int>(Count->ColumnInteger(0));
    }
}

int TLibraryBrowser::FillSongList(TNameLookups& Names, TSqliteQueryResults& Songs) {
    int Added = 0;
    while (!Songs.AtEnd()) {
        AddSongRow(Names, Songs);
        ++Added;
        Songs.NextRow();
    }
    return Added;
}

void TLibraryBrowser::FillNameList(IListView& List, const TStatementText& SQL, TSqliteDatabase& Database) {
    // "All" first, then the names in the one order of names, as the window
    // shows them.
    List.Clear();
    List.AddRow().SetCaption(kAllEntry);
    std::vector<std::string> names;
    auto rows = Database.OpenQuery(SQL);
    for (; !rows->AtEnd(); rows->NextRow()) names.push_back(rows->ColumnText(0));
    SortNames(names);
    for (const std::string& name : names) List.AddRow().SetCaption(name);
}

}  // namespace orvanta
