#include "browser/LibraryBrowser.h"

#include "browser/NameLookups.h"
#include "library/LibraryDatabase.h"
#include "library/SqlText.h"
#include "library/sqlite3dll.h"

namespace {

const std::string kAllSongs = "SELECT * FROM Songs ORDER BY Name";

// The built-in first entry of each name list; compared with respect to case.
const std::string kAllEntry = "All";

}  // namespace

TLibraryBrowser::TLibraryBrowser(IListView& SongList, IListView& GenreList, IListView& ArtistList, IListView& AlbumList)
    : FSongList(SongList), FGenreList(GenreList), FArtistList(ArtistList), FAlbumList(AlbumList) {}

void TLibraryBrowser::UpdateDatabaseView() {
    TSqliteDatabase Database(LibraryDatabasePath());
    TNameLookups Names(Database);
    FSongList.Clear();
    FillSongList(Names, kAllSongs, Database);
    FillNameList(FGenreList, "SELECT Name FROM Genre ORDER BY Name", Database);
    FillNameList(FArtistList, "SELECT Name FROM Artist ORDER BY Name", Database);
    FillNameList(FAlbumList, "SELECT Name FROM Album ORDER BY Name", Database);
}

// Selected is not looked at: the entry that lost the selection is filtered
// for as well, so that its songs stay shown when nothing is selected.
void TLibraryBrowser::GenreListSelectItem(const std::string& Caption, [[maybe_unused]] bool Selected) {
    ShowFilteredSongs("Genre", "SELECT * FROM Songs WHERE Genre = '", Caption);
}

void TLibraryBrowser::ArtistListSelectItem(const std::string& Caption, [[maybe_unused]] bool Selected) {
    ShowFilteredSongs("Artist", "SELECT * FROM Songs WHERE Artist = '", Caption);
}

void TLibraryBrowser::AlbumListSelectItem(const std::string& Caption, [[maybe_unused]] bool Selected) {
    ShowFilteredSongs("Album", "SELECT * FROM Songs WHERE Album = '", Caption);
}

void TLibraryBrowser::SongListInsert() {
    FSongList.SetColumnWidth(0, FSongList.RowCount() < kNarrowRowCount ? kNameColumnWidth : kNarrowNameColumnWidth);
}

void TLibraryBrowser::AddSongRow(TNameLookups& Names, const TSqliteQueryResults& Songs) {
    IListRow& Row = FSongList.AddRow();
    SongListInsert();
    Row.SetCaption(Songs.ColumnText(6));
    Row.AppendSubItem(Songs.ColumnText(4));
    // Ids are held in 32 bits, as everywhere else in the program.
    Row.AppendSubItem(Names.AlbumName(static_cast<std::int32_t>(Songs.ColumnInteger(1))));
    Row.AppendSubItem(Names.ArtistName(static_cast<std::int32_t>(Songs.ColumnInteger(2))));
    Row.AppendSubItem(Names.GenreName(static_cast<std::int32_t>(Songs.ColumnInteger(3))));
    Row.AppendSubItem(FormatLength(Songs.ColumnInteger(5)));
}

std::string TLibraryBrowser::FormatLength(std::int64_t Length) {
    const std::int64_t Minutes = Length / 60;
    const std::int64_t Seconds = Length % 60;
    return std::to_string(Minutes) + (Seconds < 10 ? ":0" : ":") + std::to_string(Seconds);
}

void TLibraryBrowser::ShowFilteredSongs(const char* Table, const char* FilterStart, const std::string& Caption) {
    TSqliteDatabase Database(LibraryDatabasePath());
    std::string SQL = kAllSongs;
    if (Caption != kAllEntry) {
        std::int32_t Id = 0;
        {
            // No matching row reads as id 0, which no row has: an empty list.
            auto Found =
                Database.OpenQuery(std::string("SELECT id FROM ") + Table + " WHERE Name = " + SqlLiteral(Caption));
            Id = static_cast<std::int32_t>(Found->ColumnInteger(0));
        }
        SQL = FilterStart + std::to_string(Id) + "' ORDER BY Name";
    }
    TNameLookups Names(Database);
    FSongList.Clear();
    FillSongList(Names, SQL, Database);
}

void TLibraryBrowser::FillSongList(TNameLookups& Names, const std::string& SQL, TSqliteDatabase& Database) {
    auto Songs = Database.OpenQuery(SQL);
    while (!Songs->AtEnd()) {
        AddSongRow(Names, *Songs);
        Songs->NextRow();
    }
}

void TLibraryBrowser::FillNameList(IListView& List, const char* SQL, TSqliteDatabase& Database) {
    List.Clear();
    List.AddRow().SetCaption(kAllEntry);
    auto Names = Database.OpenQuery(SQL);
    while (!Names->AtEnd()) {
        List.AddRow().SetCaption(Names->ColumnText(0));
        Names->NextRow();
    }
}
