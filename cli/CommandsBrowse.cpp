// songs, genres, artists, albums: the lists as the main window's browser fills
// them, printed instead of shown.

#include "browser/LibraryBrowser.h"
#include "browser/MemoryListView.h"
#include "cli/Commands.h"
#include "cli/Latin1.h"
#include "library/LibraryDatabase.h"

namespace {

constexpr TOptionSpec kSongFilters[] = {{"--genre", true}, {"--artist", true}, {"--album", true}};

// The main window's four lists, in memory. The genre list keeps itself sorted
// by caption, as the window's does.
struct TBrowserLists {
    TMemoryListView SongList;
    TMemoryListView GenreList{true};
    TMemoryListView ArtistList;
    TMemoryListView AlbumList;
    TLibraryBrowser Browser{SongList, GenreList, ArtistList, AlbumList};
};

void PrintCaptions(const TMemoryListView& list) {
    std::string text;
    for (const std::string& caption : list.Captions()) text += Latin1ToUtf8(caption) + "\n";
    PrintOut(text);
}

void PrintSongRows(const TMemoryListView& list) {
    std::string text;
    for (int i = 0; i < list.RowCount(); ++i) {
        const TMemoryListRow& row = list.Row(i);
        text += Latin1ToUtf8(row.Caption());
        for (const std::string& cell : row.SubItems()) text += "\t" + Latin1ToUtf8(cell);
        text += "\n";
    }
    PrintOut(text);
}

}  // namespace

int RunSongs(std::span<const std::string> Words) {
    const auto arguments = ParseCommand("songs", Words, kSongFilters);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 0, 0);
    if (arguments->Options.size() > 1) throw EUsageError("only one of --genre, --artist and --album may be given");
    EnsureLibraryDatabase();

    TBrowserLists lists;
    if (arguments->Options.empty()) {
        lists.Browser.UpdateDatabaseView();
    } else {
        // Choosing the entry in its list; the library holds names in Latin-1.
        const auto& [option, name] = *arguments->Options.begin();
        const std::string caption = Utf8ToLatin1(name);
        if (option == "--genre") lists.Browser.GenreListSelectItem(caption, true);
        if (option == "--artist") lists.Browser.ArtistListSelectItem(caption, true);
        if (option == "--album") lists.Browser.AlbumListSelectItem(caption, true);
    }
    PrintSongRows(lists.SongList);
    return ecSuccess;
}

namespace {

int RunNameList(const char* command, std::span<const std::string> words, TMemoryListView TBrowserLists::*list) {
    const auto arguments = ParseCommand(command, words);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 0, 0);
    EnsureLibraryDatabase();
    TBrowserLists lists;
    lists.Browser.UpdateDatabaseView();
    PrintCaptions(lists.*list);
    return ecSuccess;
}

}  // namespace

int RunGenres(std::span<const std::string> Words) { return RunNameList("genres", Words, &TBrowserLists::GenreList); }
int RunArtists(std::span<const std::string> Words) { return RunNameList("artists", Words, &TBrowserLists::ArtistList); }
int RunAlbums(std::span<const std::string> Words) { return RunNameList("albums", Words, &TBrowserLists::AlbumList); }
