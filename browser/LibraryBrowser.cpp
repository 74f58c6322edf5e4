#include "browser/LibraryBrowser.h"

#include <array>
#include <cstdint>
#include <vector>

#include "browser/LengthText.h"
#include "browser/NameLookups.h"
#include "browser/NameOrder.h"
#include "browser/NameSpellings.h"
#include "browser/SongChoice.h"
#include "common/Utf8Text.h"
#include "database/NameRows.h"
#include "database/TagTexts.h"
#include "database/sqlite3dll.h"

namespace orvanta {

namespace {

constexpr TStatementText kAllSongs = "SELECT * FROM Songs ORDER BY Name";

// The same songs in the same order, each with its own texts after its columns.
constexpr TStatementText kTagTextColumns =
    "SELECT Songs.*, SongTagTexts.Title, SongTagTexts.Artist, SongTagTexts.Album, SongTagTexts.Genre FROM Songs "
    "LEFT JOIN SongTagTexts ON SongTagTexts.Song = Songs.id";
constexpr TStatementText kAllSongsWithTagTexts =
    "SELECT Songs.*, SongTagTexts.Title, SongTagTexts.Artist, SongTagTexts.Album, SongTagTexts.Genre FROM Songs "
    "LEFT JOIN SongTagTexts ON SongTagTexts.Song = Songs.id ORDER BY Songs.Name, Songs.id";

// The column of a song's own title after those of Songs; artist, album and
// genre follow it.
constexpr int kOwnTitle = 9;

}  // namespace

TLibraryBrowser::TLibraryBrowser(TLibraryLocation Library, IListView& SongList, IListView& GenreList,
                                 IListView& ArtistList, IListView& AlbumList)
    : FLibrary(std::move(Library)),
      FSongList(SongList),
      FGenreList(GenreList),
      FArtistList(ArtistList),
      FAlbumList(AlbumList) {}

std::string TLibraryBrowser::ListText(const std::string& Latin1, const std::string& Own) const {
    if (!FTagTexts) return Latin1;
    return Own.empty() ? Utf8FromLatin1(Latin1) : Own;
}

std::unique_ptr<TSqliteQueryResults> TLibraryBrowser::OpenSongs(TSqliteDatabase& Database, const TStatementText& Songs,
                                                                const TStatementText& TagTexts,
                                                                std::initializer_list<TSqlValue> Values) {
    // A library of Latin-1 texts alone reads its songs as ever.
    FSongTagTexts = FTagTexts && HoldsTagTexts(Database);
    return Database.OpenQuery(FSongTagTexts ? TagTexts : Songs, Values);
}

void TLibraryBrowser::UpdateDatabaseView() {
    TSqliteDatabase Database(FLibrary.DatabasePath());
    TNameLookups Names(Database);
    FSongList.Clear();
    FLibrarySongCount = FillSongList(Names, *OpenSongs(Database, kAllSongs, kAllSongsWithTagTexts, {}));
    for (const TNameTable Table : {TNameTable::Genre, TNameTable::Artist, TNameTable::Album})
        FillNameList(Table, Database);
}

void TLibraryBrowser::UpdateNameList(TNameTable Table) {
    TSqliteDatabase Database(FLibrary.DatabasePath());
    FillNameList(Table, Database);
}

void TLibraryBrowser::FillNameList(TNameTable Table, TSqliteDatabase& Database) {
    if (FTagTexts) {
        FillShownNameList(Table, Database);
        return;
    }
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
    ShowFilteredSongs(TNameTable::Genre, "SELECT * FROM Songs WHERE Genre = ? ORDER BY Name",
                      kTagTextColumns + " WHERE Songs.Genre = ? ORDER BY Songs.Name, Songs.id", Caption);
}

void TLibraryBrowser::ArtistListSelectItem(const std::string& Caption, [[maybe_unused]] bool Selected) {
    ShowFilteredSongs(TNameTable::Artist, "SELECT * FROM Songs WHERE Artist = ? ORDER BY Name",
                      kTagTextColumns + " WHERE Songs.Artist = ? ORDER BY Songs.Name, Songs.id", Caption);
}

void TLibraryBrowser::AlbumListSelectItem(const std::string& Caption, [[maybe_unused]] bool Selected) {
    ShowFilteredSongs(TNameTable::Album, "SELECT * FROM Songs WHERE Album = ? ORDER BY Name",
                      kTagTextColumns + " WHERE Songs.Album = ? ORDER BY Songs.Name, Songs.id", Caption);
}

void TLibraryBrowser::SongListInsert() {
    FSongList.SetColumnWidth(0, FSongList.RowCount() < kNarrowRowCount ? kNameColumnWidth : kNarrowNameColumnWidth);
}

void TLibraryBrowser::AddSongRow(TNameLookups& Names, const TSqliteQueryResults& Songs) {
    IListRow& Row = FSongList.AddRow();
    SongListInsert();
    const auto own = [&](int column) { return FSongTagTexts ? Songs.ColumnText(kOwnTitle + column) : std::string(); };
    Row.SetCaption(ListText(Songs.ColumnText(scName), own(0)));
    Row.AppendSubItem(ListText(Songs.ColumnText(scTrack)));
    // Ids are held in 32 bits, as everywhere else in the program.
    Row.AppendSubItem(ListText(Names.AlbumName(static_cast<std::int32_t>(Songs.ColumnInteger(scAlbum))), own(2)));
    Row.AppendSubItem(ListText(Names.ArtistName(static_cast<std::int32_t>(Songs.ColumnInteger(scArtist))), own(1)));
    Row.AppendSubItem(ListText(Names.GenreName(static_cast<std::int32_t>(Songs.ColumnInteger(scGenre))), own(3)));
    Row.AppendSubItem(FormatLength(Songs.ColumnInteger(scLength)));
    Row.SetFilePath(Songs.ColumnText(scDirectory) + Songs.ColumnText(scFileName));
    Row.SetSongId(Songs.ColumnInteger(scId));
}

void TLibraryBrowser::ShowFilteredSongs(TNameTable Table, const TStatementText& Filter, const TStatementText& TagTexts,
                                        const std::string& Caption) {
    TSqliteDatabase Database(FLibrary.DatabasePath());
    const bool All = Caption == kAllEntry;
    // No matching row gives id 0, which no row has: an empty list.
    const std::int64_t Id = All ? 0 : FindNameId(Database, Table, Caption);
    TNameLookups Names(Database);
    FSongList.Clear();
    const int Shown = FillSongList(Names, *(All ? OpenSongs(Database, kAllSongs, kAllSongsWithTagTexts, {})
                                                : OpenSongs(Database, Filter, TagTexts, {Id})));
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

void TLibraryBrowser::FillShownNameList(TNameTable Table, TSqliteDatabase& Database) {
    IListView& list = Table == TNameTable::Genre ? FGenreList : Table == TNameTable::Artist ? FArtistList : FAlbumList;
    std::array<TNameSpellings, 3> spellings;
    if (HoldsTagTexts(Database)) spellings = ReadNameSpellings(Database);
    const TNameSpellings& spelled = spellings[static_cast<std::size_t>(Table)];
    list.Clear();
    list.AddRow().SetCaption(kAllEntry);
    std::vector<std::string> names;
    auto rows = Database.OpenQuery("SELECT id, Name FROM " + NameTableName(Table));
    for (; !rows->AtEnd(); rows->NextRow()) {
        const TNameSpellings::TRow* row = spelled.Rows.empty() ? nullptr : spelled.Find(rows->ColumnInteger(0));
        const std::string name = rows->ColumnText(1);
        names.push_back(ListText(name, row == nullptr ? std::string() : ShownSpelling(spelled, *row, name)));
    }
    // In the order of the texts shown.
    for (const std::int32_t index : OrderOfUtf8Names(names))
        list.AddRow().SetCaption(names[static_cast<std::size_t>(index)]);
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
