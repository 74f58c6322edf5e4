/*
 * Runs the library's queries and turns their rows into list rows or calls to a visitor. For an
 * entry of a name list, SongsOfEntry picks the statement, Open binds its id and VisitSongs walks
 * the cursor, handing the visitor one TSongCells that follows it; AddSongRow is the visitor that
 * fills the window's list. Names take another path: they are read whole, then sorted in memory.
 * FTagTexts chooses between the library's bytes and UTF-8, and the OwnTexts flag passed with a
 * cursor must match the columns its statement selects.
 */
#include "browser/LibraryBrowser.h"

#include <array>
#include <cstdint>
#include <optional>

#include "browser/LengthText.h"
#include "browser/NameLookups.h"
#include "browser/NameOrder.h"
#include "browser/NameSpellings.h"
#include "browser/SongChoice.h"
#include "common/Utf8Text.h"
#include "database/NameRows.h"
#include "database/PlayerChoice.h"
#include "database/TagTexts.h"
#include "database/sqlite3dll.h"

namespace orvanta {

namespace {

// The columns of Songs come first in every song statement, so the sc… positions hold for all of
// them.
constexpr TStatementText kAllSongs = "SELECT * FROM Songs ORDER BY Name";

// The same songs in the same order, each with its own texts after its columns.
constexpr TStatementText kTagTextColumns =
    "SELECT Songs.*, SongTagTexts.Title, SongTagTexts.Artist, SongTagTexts.Album, SongTagTexts.Genre FROM Songs "
    "LEFT JOIN SongTagTexts ON SongTagTexts.Song = Songs.id";
// The LEFT JOIN keeps songs without a row in SongTagTexts. Both tables have Artist, Album and
// Genre, hence the qualified names. The column list repeats kTagTextColumns, and the two must
// change together.
constexpr TStatementText kAllSongsWithTagTexts =
    "SELECT Songs.*, SongTagTexts.Title, SongTagTexts.Artist, SongTagTexts.Album, SongTagTexts.Genre FROM Songs "
    "LEFT JOIN SongTagTexts ON SongTagTexts.Song = Songs.id ORDER BY Songs.Name, Songs.id";

// The column of a song's own title after those of Songs; artist, album and
// genre follow it.
constexpr int kOwnTitle = 9;

// The songs of one name, its id bound where the statement once held it in
// quotes, and as the integer it is.
TStatementText SongsOf(TNameTable Table) {
    // Album leaves the switch for the return below it, so every path gives a statement.
    switch (Table) {
        case TNameTable::Genre: return "SELECT * FROM Songs WHERE Genre = ? ORDER BY Name";
        case TNameTable::Artist: return "SELECT * FROM Songs WHERE Artist = ? ORDER BY Name";
        case TNameTable::Album: break;
    }
    return "SELECT * FROM Songs WHERE Album = ? ORDER BY Name";
}

// The table's name serves as the column's name too: Songs.Artist holds ids of the table Artist.
// Only that name is joined into the SQL; the id stays a bound "?".
TStatementText SongsWithTagTextsOf(TNameTable Table) {
    return kTagTextColumns + " WHERE Songs." + NameTableName(Table) + " = ? ORDER BY Songs.Name, Songs.id";
}

// The order the lists show is set later by VisitInOrder, not by these ORDER BY clauses.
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
// TagTexts: with the songs' own texts after their columns.
struct TSongQuery {
    TStatementText SQL;
    // Empty means no filter at all, which differs from 0: an empty Id gives every song, an Id of 0
    // gives none.
    std::optional<std::int64_t> Id;
    bool TagTexts = false;
};

TSongQuery SongsOfEntry(TSqliteDatabase& Database, TNameTable Table, const std::string& Caption, bool TagTexts) {
    if (Caption == kAllEntry) return {TagTexts ? kAllSongsWithTagTexts : kAllSongs, std::nullopt, TagTexts};
    // No matching row gives id 0, which no row has: no songs.
    return {TagTexts ? SongsWithTagTextsOf(Table) : SongsOf(Table), FindNameId(Database, Table, Caption), TagTexts};
}

// Tests whether an id is there, not its value, so that 0 is still bound to the "?" and finds
// nothing.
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

// Without ShowTagTexts the bytes pass through unchanged and Own is ignored. With it both branches
// must end in UTF-8: the single Latin-1 byte E9 becomes the two bytes C3 A9.
std::string TLibraryBrowser::ListText(std::string_view Latin1, std::string_view Own) const {
    if (!FTagTexts) return std::string(Latin1);
    return Own.empty() ? Utf8FromLatin1(Latin1) : std::string(Own);
}

void TLibraryBrowser::UpdateDatabaseView() {
    TSqliteDatabase database(FLibrary.DatabasePath());
    FSongList.Clear();
    // Genre is only a filler here: SongsOfEntry answers kAllEntry before it looks at the table. As
    // nothing is filtered out, the number of songs visited is the size of the library.
    FLibrarySongCount =
        VisitEntrySongs(database, TNameTable::Genre, kAllEntry, [this](const TSongCells& Song) { AddSongRow(Song); });
    for (const TNameTable table : {TNameTable::Genre, TNameTable::Artist, TNameTable::Album})
        FillNameList(table, database);
}

void TLibraryBrowser::ReadSongs(const TSongVisitor& Visit) {
    TSqliteDatabase database(FLibrary.DatabasePath());
    VisitEntrySongs(database, TNameTable::Genre, kAllEntry, Visit);
}

void TLibraryBrowser::ReadSongs(TNameTable Table, const std::string& Caption, const TSongVisitor& Visit) {
    TSqliteDatabase database(FLibrary.DatabasePath());
    VisitEntrySongs(database, Table, Caption, Visit);
}

int TLibraryBrowser::VisitEntrySongs(TSqliteDatabase& Database, TNameTable Table, const std::string& Caption,
                                     const TSongVisitor& Visit) {
    // A library of Latin-1 texts alone reads its songs as ever.
    const TSongQuery query = SongsOfEntry(Database, Table, Caption, FTagTexts && HoldsTagTexts(Database));
    // The opened cursor is a temporary that lives to the end of this statement, and so stays open
    // through the whole visit.
    return VisitSongs(Database, *Open(Database, query), query.TagTexts, Visit);
}

void TLibraryBrowser::UpdateNameList(TNameTable Table) {
    TSqliteDatabase database(FLibrary.DatabasePath());
    FillNameList(Table, database);
}

void TLibraryBrowser::ReadNameList(TNameTable Table, const TNameVisitor& Visit) {
    if (FTagTexts) {
        // The connection lives only inside the lambda, so it is closed before Visit gets its first
        // name, however long the visitor takes.
        const std::vector<std::string> names = [&] {
            TSqliteDatabase database(FLibrary.DatabasePath());
            return ReadShownNames(Table, database);
        }();
        // Comes after the read, so a read that throws hands over nothing, not even "All".
        Visit(kAllEntry);
        for (const std::string& name : names) Visit(name);
        return;
    }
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
    // The names stay where they are and only their indices are ordered: for "Rock", "Blues" with
    // Blues sorting first, the indices are 1, 0.
    for (const std::int32_t index : OrderOfNames(Names)) Visit(Names[static_cast<std::size_t>(index)]);
}

std::vector<std::string> TLibraryBrowser::ReadShownNames(TNameTable Table, TSqliteDatabase& Database) {
    // One element for each name table, indexed by the value of TNameTable, so the enumerators must
    // keep the order in which ReadNameSpellings fills the array.
    std::array<TNameSpellings, 3> spellings;
    if (HoldsTagTexts(Database)) spellings = ReadNameSpellings(Database);
    const TNameSpellings& spelled = spellings[static_cast<std::size_t>(Table)];
    std::vector<std::string> names;
    // No ORDER BY: the spelling shown can differ from Name, so the sort has to wait until all
    // texts are known.
    auto rows = Database.OpenQuery("SELECT id, Name FROM " + NameTableName(Table));
    for (; !rows->AtEnd(); rows->NextRow()) {
        const TNameSpellings::TRow* row = spelled.Rows.empty() ? nullptr : spelled.Find(rows->ColumnInteger(0));
        const std::string name = rows->ColumnText(1);
        std::string shown = row == nullptr ? std::string() : ShownSpelling(spelled, *row, name);
        // An empty text stands for both cases without a spelling of their own, no row for the id
        // and no spelling to show; the library's name then takes its place.
        names.push_back(shown.empty() ? Utf8FromLatin1(name) : std::move(shown));
    }
    // In the order of the texts shown.
    std::vector<std::string> ordered;
    ordered.reserve(names.size());
    // The order is worked out in full before the first pass, so emptying the names by moving them
    // cannot disturb it. This relies on each index coming once.
    for (const std::int32_t index : OrderOfUtf8Names(names))
        ordered.push_back(std::move(names[static_cast<std::size_t>(index)]));
    return ordered;
}

void TLibraryBrowser::FillNameList(TNameTable Table, TSqliteDatabase& Database) {
    IListView& list = NameList(Table);
    // "All" first, then the names in the one order of names.
    list.Clear();
    // Added before the table is read, and the names only after it has been read whole: a read that
    // fails midway leaves "All" alone in the list.
    list.AddRow().SetCaption(kAllEntry);
    if (FTagTexts) {
        for (const std::string& name : ReadShownNames(Table, Database)) list.AddRow().SetCaption(name);
        return;
    }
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
    // Cleared before the player's choice is read: if that throws, the list stays empty and
    // FLibrarySongCount keeps its old value.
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
    // The flag must be false with kAllSongs, which selects the columns of Songs alone; the own
    // texts would lie beyond them.
    const TSongCells song(*songs, names, false);
    int count = 0;
    for (; !songs->AtEnd(); songs->NextRow()) {
        // Counted before the choice is asked: with 500 songs of which 40 go to the player, Visit
        // runs 40 times and 500 is returned.
        ++count;
        if (choice.Goes({songs->ColumnInteger(scId), songs->ColumnInteger(scGenre), songs->ColumnInteger(scArtist),
                         songs->ColumnInteger(scAlbum)}))
            Visit(song);
    }
    return count;
}

void TLibraryBrowser::SongListInsert() {
    // The row just added is already counted: the 29th row still gives 351, the 30th gives 334.
    FSongList.SetColumnWidth(0, FSongList.RowCount() < kNarrowRowCount ? kNameColumnWidth : kNarrowNameColumnWidth);
}

void TLibraryBrowser::AddSongRow(const TSongCells& Song) {
    // The row has to exist before SongListInsert, which goes by the row count. The sub-items below
    // are appended in column order: track, album, artist, genre, length.
    IListRow& row = FSongList.AddRow();
    SongListInsert();
    row.SetCaption(ListText(Song.Name(), Song.OwnName()));
    row.AppendSubItem(ListText(Song.Track()));
    // One name at a time: each is valid until the next lookup.
    row.AppendSubItem(ListText(Song.Album(), Song.OwnAlbum()));
    row.AppendSubItem(ListText(Song.Artist(), Song.OwnArtist()));
    row.AppendSubItem(ListText(Song.Genre(), Song.OwnGenre()));
    row.AppendSubItem(FormatLength(Song.Length()));
    // The path skips ListText, since conversion to UTF-8 would change its bytes. Nothing is put
    // between the parts, so the directory must end in its separator: "/music/" and "song0.mp3"
    // give "/music/song0.mp3".
    row.SetFilePath(std::string(Song.Directory()).append(Song.FileName()));
    row.SetSongId(Song.Id());
}

void TLibraryBrowser::ShowFilteredSongs(TNameTable Table, const std::string& Caption) {
    TSqliteDatabase database(FLibrary.DatabasePath());
    // A name that cannot be looked up leaves the list as it was.
    const TSongQuery query = SongsOfEntry(database, Table, Caption, FTagTexts && HoldsTagTexts(database));
    FSongList.Clear();
    const int shown = VisitSongs(database, *Open(database, query), query.TagTexts,
                                 [this](const TSongCells& Song) { AddSongRow(Song); });
    // Without an id every song was shown, so the number shown is the library's; a filtered list
    // needs a count of its own.
    if (!query.Id) {
        FLibrarySongCount = shown;
    } else {
        // COUNT(*) gives one row even for an empty table, so the column can be read without asking
        // AtEnd.
        auto count = database.OpenQuery("SELECT COUNT(*) FROM Songs");
        FLibrarySongCount = static_cast<int>(count->ColumnInteger(0));
    }
}

int TLibraryBrowser::VisitSongs(TSqliteDatabase& Database, TSqliteQueryResults& Songs, bool OwnTexts,
                                const TSongVisitor& Visit) {
    TNameLookups names(Database);
    // One object serves every row and reads whatever row the cursor stands on. A visitor that
    // keeps a text must copy it before it returns.
    const TSongCells song(Songs, names, OwnTexts);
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
// Column counts from the title: 0 to 3 read columns 9 to 12, in the order title, artist, album,
// genre of the SELECT. Without OwnTexts the cursor has no such columns and must not be asked for
// them.
std::string_view TSongCells::Own(int Column) const {
    return FOwnTexts ? FSongs.ColumnView(kOwnTitle + Column) : std::string_view();
}

}  // namespace orvanta
