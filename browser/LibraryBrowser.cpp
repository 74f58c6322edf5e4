#include "browser/LibraryBrowser.h"

#include <cstdint>
#include <optional>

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

// The songs of one name, its id bound where the statement once held it in
// quotes, and as the integer it is.
TStatementText SongsOf(TNameTable Table) {
    switch (Table) {
        case TNameTable::Genre: return "SELECT * FROM Songs WHERE Genre = ? ORDER BY Name";
        case TNameTable::Artist: return "SELECT * FROM Songs WHERE Artist = ? ORDER BY Name";
        case TNameTable::Album: break;
    }
    return "SELECT * FROM Songs WHERE Album = ? ORDER BY Name";
}

TStatementText NamesOf(TNameTable Table) {
    switch (Table) {
        case TNameTable::Genre: return "SELECT Name FROM Genre ORDER BY Name";
        case TNameTable::Artist: return "SELECT Name FROM Artist ORDER BY Name";
        case TNameTable::Album: break;
    }
    return "SELECT Name FROM Album ORDER BY Name";
}

// The songs of an entry of a name list: every song for "All", otherwise
// those of the name's id, bound to the "?".
struct TSongQuery {
    TStatementText SQL;
    std::optional<std::int64_t> Id;
};

TSongQuery SongsOfEntry(TSqliteDatabase& Database, TNameTable Table, const std::string& Caption) {
    if (Caption == kAllEntry) return {kAllSongs, std::nullopt};
    // No matching row gives id 0, which no row has: no songs.
    return {SongsOf(Table), FindNameId(Database, Table, Caption)};
}

std::unique_ptr<TSqliteQueryResults> Open(TSqliteDatabase& Database, const TSongQuery& Query) {
    return Query.Id ? Database.OpenQuery(Query.SQL, {*Query.Id}) : Database.OpenQuery(Query.SQL);
}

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
    FSongList.Clear();
    FLibrarySongCount =
        VisitSongs(Database, *Database.OpenQuery(kAllSongs), [this](const TSongCells& Song) { AddSongRow(Song); });
    for (const TNameTable Table : {TNameTable::Genre, TNameTable::Artist, TNameTable::Album})
        FillNameList(Table, Database);
}

void TLibraryBrowser::ReadSongs(const TSongVisitor& Visit) {
    TSqliteDatabase database(FLibrary.DatabasePath());
    VisitSongs(database, *database.OpenQuery(kAllSongs), Visit);
}

void TLibraryBrowser::ReadSongs(TNameTable Table, const std::string& Caption, const TSongVisitor& Visit) {
    TSqliteDatabase database(FLibrary.DatabasePath());
    VisitSongs(database, *Open(database, SongsOfEntry(database, Table, Caption)), Visit);
}

void TLibraryBrowser::UpdateNameList(TNameTable Table) {
    TSqliteDatabase Database(FLibrary.DatabasePath());
    FillNameList(Table, Database);
}

void TLibraryBrowser::ReadNameList(TNameTable Table, const TNameVisitor& Visit) {
    // The connection goes before the names are sorted, and its cache with it.
    const TNamePool names = [&] {
        TSqliteDatabase database(FLibrary.DatabasePath());
        return ReadNames(Table, database);
    }();
    Visit(kAllEntry);
    VisitInOrder(names, Visit);
}

TNamePool TLibraryBrowser::ReadNames(TNameTable Table, TSqliteDatabase& Database) {
    TNamePool names;
    auto rows = Database.OpenQuery(NamesOf(Table));
    for (; !rows->AtEnd(); rows->NextRow()) names.Add(rows->ColumnView(0));
    return names;
}

void TLibraryBrowser::VisitInOrder(const TNamePool& Names, const TNameVisitor& Visit) {
    for (const std::int32_t index : OrderOfNames(Names)) Visit(Names[static_cast<std::size_t>(index)]);
}

void TLibraryBrowser::FillNameList(TNameTable Table, TSqliteDatabase& Database) {
    IListView& list = NameList(Table);
    // "All" first, then the names in the one order of names.
    list.Clear();
    list.AddRow().SetCaption(kAllEntry);
    const TNamePool names = ReadNames(Table, Database);
    VisitInOrder(names, [&list](std::string_view Name) { list.AddRow().SetCaption(std::string(Name)); });
}

IListView& TLibraryBrowser::NameList(TNameTable Table) {
    switch (Table) {
        case TNameTable::Genre: return FGenreList;
        case TNameTable::Artist: return FArtistList;
        case TNameTable::Album: break;
    }
    return FAlbumList;
}

// Selected is not looked at: the entry that lost the selection is filtered
// for as well, so that its songs stay shown when nothing is selected.
void TLibraryBrowser::GenreListSelectItem(const std::string& Caption, [[maybe_unused]] bool Selected) {
    ShowFilteredSongs(TNameTable::Genre, Caption);
}

void TLibraryBrowser::ArtistListSelectItem(const std::string& Caption, [[maybe_unused]] bool Selected) {
    ShowFilteredSongs(TNameTable::Artist, Caption);
}

void TLibraryBrowser::AlbumListSelectItem(const std::string& Caption, [[maybe_unused]] bool Selected) {
    ShowFilteredSongs(TNameTable::Album, Caption);
}

void TLibraryBrowser::ShowPlayerSongs() {
    TSqliteDatabase database(FLibrary.DatabasePath());
    FSongList.Clear();
    FLibrarySongCount = VisitPlayerSongs(database, [this](const TSongCells& Song) { AddSongRow(Song); });
}

void TLibraryBrowser::ReadPlayerSongs(const TSongVisitor& Visit) {
    TSqliteDatabase database(FLibrary.DatabasePath());
    VisitPlayerSongs(database, Visit);
}

int TLibraryBrowser::VisitPlayerSongs(TSqliteDatabase& Database, const TSongVisitor& Visit) {
    const TPlayerChoice choice = TPlayerChoice::Read(Database);
    const auto songs = Database.OpenQuery(kAllSongs);
    TNameLookups names(Database);
    const TSongCells song(*songs, names);
    int count = 0;
    for (; !songs->AtEnd(); songs->NextRow()) {
        ++count;
        if (choice.Goes({songs->ColumnInteger(scId), songs->ColumnInteger(scGenre), songs->ColumnInteger(scArtist),
                         songs->ColumnInteger(scAlbum)}))
            Visit(song);
    }
    return count;
}

void TLibraryBrowser::SongListInsert() {
    FSongList.SetColumnWidth(0, FSongList.RowCount() < kNarrowRowCount ? kNameColumnWidth : kNarrowNameColumnWidth);
}

void TLibraryBrowser::AddSongRow(const TSongCells& Song) {
    IListRow& Row = FSongList.AddRow();
    SongListInsert();
    Row.SetCaption(std::string(Song.Name()));
    Row.AppendSubItem(std::string(Song.Track()));
    Row.AppendSubItem(std::string(Song.Album()));
    Row.AppendSubItem(std::string(Song.Artist()));
    Row.AppendSubItem(std::string(Song.Genre()));
    Row.AppendSubItem(FormatLength(Song.Length()));
    Row.SetFilePath(std::string(Song.Directory()).append(Song.FileName()));
    Row.SetSongId(Song.Id());
}

void TLibraryBrowser::ShowFilteredSongs(TNameTable Table, const std::string& Caption) {
    TSqliteDatabase database(FLibrary.DatabasePath());
    // A name that cannot be looked up leaves the list as it was.
    const TSongQuery query = SongsOfEntry(database, Table, Caption);
    FSongList.Clear();
    const int shown =
        VisitSongs(database, *Open(database, query), [this](const TSongCells& Song) { AddSongRow(Song); });
    if (!query.Id) {
        FLibrarySongCount = shown;
    } else {
        auto count = database.OpenQuery("SELECT COUNT(*) FROM Songs");
        FLibrarySongCount = static_cast<int>(count->ColumnInteger(0));
    }
}

int TLibraryBrowser::VisitSongs(TSqliteDatabase& Database, TSqliteQueryResults& Songs, const TSongVisitor& Visit) {
    TNameLookups names(Database);
    const TSongCells song(Songs, names);
    int visited = 0;
    for (; !Songs.AtEnd(); Songs.NextRow()) {
        Visit(song);
        ++visited;
    }
    return visited;
}

std::string_view TSongCells::Name() const { return FSongs.ColumnView(scName); }
std::string_view TSongCells::Track() const { return FSongs.ColumnView(scTrack); }
// Ids are held in 32 bits, as everywhere else in the program.
std::string_view TSongCells::Album() const {
    return FNames.AlbumName(static_cast<std::int32_t>(FSongs.ColumnInteger(scAlbum)));
}
std::string_view TSongCells::Artist() const {
    return FNames.ArtistName(static_cast<std::int32_t>(FSongs.ColumnInteger(scArtist)));
}
std::string_view TSongCells::Genre() const {
    return FNames.GenreName(static_cast<std::int32_t>(FSongs.ColumnInteger(scGenre)));
}
std::int64_t TSongCells::Length() const { return FSongs.ColumnInteger(scLength); }
std::string_view TSongCells::Directory() const { return FSongs.ColumnView(scDirectory); }
std::string_view TSongCells::FileName() const { return FSongs.ColumnView(scFileName); }
std::int64_t TSongCells::Id() const { return FSongs.ColumnInteger(scId); }

}  // namespace orvanta
