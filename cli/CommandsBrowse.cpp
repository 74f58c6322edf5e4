// songs, genres, artists, albums: the lists as the main window's browser fills
// them, printed instead of shown.

#include "browser/LibraryBrowser.h"
#include "browser/MemoryListView.h"
#include "cli/Commands.h"
#include "cli/Latin1.h"
#include "database/LibrarySchema.h"

namespace {

constexpr TOptionSpec kSongFilters[] = {{"--genre", true}, {"--artist", true}, {"--album", true}};

// The main window's four lists, in memory, filled by the window's browser.
struct TBrowserLists {
    explicit TBrowserLists(const TLibraryLocation& Library)
        : Browser(Library, SongList, GenreList, ArtistList, AlbumList) {}
    TMemoryListView SongList;
    TMemoryListView GenreList;
    TMemoryListView ArtistList;
    TMemoryListView AlbumList;
    TLibraryBrowser Browser;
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

int RunSongs(const TLibraryLocation& Library, std::span<const std::string> Words) {
    const auto arguments = ParseCommand("songs", Words, kSongFilters);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 0, 0);
    if (arguments->Options.size() > 1) throw EUsageError("only one of --genre, --artist and --album may be given");
    EnsureLibraryDatabase(Library.DatabasePath());

    TBrowserLists lists(Library);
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

int RunNameList(const TLibraryLocation& library, const char* command, std::span<const std::string> words,
                TMemoryListView TBrowserLists::*list) {
    const auto arguments = ParseCommand(command, words);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 0, 0);
    EnsureLibraryDatabase(library.DatabasePath());
    TBrowserLists lists(library);
    lists.Browser.UpdateDatabaseView();
    PrintCaptions(lists.*list);
    return ecSuccess;
}

}  // namespace

int RunGenres(const TLibraryLocation& Library, std::span<const std::string> Words) {
    return RunNameList(Library, "genres", Words, &TBrowserLists::GenreList);
}
int RunArtists(const TLibraryLocation& Library, std::span<const std::string> Words) {
    return RunNameList(Library, "artists", Words, &TBrowserLists::ArtistList);
}
int RunAlbums(const TLibraryLocation& Library, std::span<const std::string> Words) {
    return RunNameList(Library, "albums", Words, &TBrowserLists::AlbumList);
}
