// songs, genres, artists, albums: the lists as the main window's browser fills
// them, printed instead of shown.

#include "browser/LibraryBrowser.h"
#include "cli/Commands.h"
#include "cli/Latin1.h"
#include "cli/TerminalText.h"
#include "database/LibrarySchema.h"

namespace orvanta {

namespace {

constexpr TOptionSpec kSongFilters[] = {{"--genre", true}, {"--artist", true}, {"--album", true}};

// A list printed as the browser fills it: each row, its cells tab-separated,
// as soon as it is complete, so that a library of any size takes no more
// memory than one row.
class TPrintedList : public IListView, private IListRow {
public:
    // Drops the row being filled; rows printed already stay printed.
    void Clear() override {
        FLine.clear();
        FStarted = false;
        FRows = 0;
    }
    IListRow& AddRow() override {
        PrintRow();
        FStarted = true;
        ++FRows;
        return *this;
    }
    int RowCount() const override { return FRows; }
    void SetColumnWidth(int, int) override {}

    // Prints the row being filled, if any; the browser has finished it. A row
    // left pending by an error is not printed.
    void PrintRow() {
        if (!FStarted) return;
        FLine += '\n';
        PrintOut(FLine);
        FLine.clear();
        FStarted = false;
    }

private:
    void SetCaption(const std::string& Caption) override { FLine.insert(0, TagTextForTerminal(Caption)); }
    void AppendSubItem(const std::string& Text) override { FLine += "\t" + TagTextForTerminal(Text); }

    std::string FLine;
    bool FStarted = false;
    int FRows = 0;
};

// A list that nothing shows: the name lists while the songs are printed.
class TUnshownList : public IListView, private IListRow {
public:
    void Clear() override { FRows = 0; }
    IListRow& AddRow() override {
        ++FRows;
        return *this;
    }
    int RowCount() const override { return FRows; }
    void SetColumnWidth(int, int) override {}

private:
    void SetCaption(const std::string&) override {}
    void AppendSubItem(const std::string&) override {}
    int FRows = 0;
};

// The main window's four lists filled by the window's browser: the one that
// the command shows is printed, the others go unshown.
struct TBrowserLists {
    explicit TBrowserLists(const TLibraryLocation& Library) : TBrowserLists(Library, nullptr) {}
    TBrowserLists(const TLibraryLocation& Library, TPrintedList* NameList)
        : Browser(Library, SongList, Shown(NameList), Shown(NameList), Shown(NameList)) {}
    IListView& Shown(TPrintedList* Printed) { return Printed ? static_cast<IListView&>(*Printed) : Unshown; }
    TPrintedList SongList;
    TUnshownList Unshown;
    TLibraryBrowser Browser;
};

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
    lists.SongList.PrintRow();
    return ecSuccess;
}

void PrintPlayerSongs(const TLibraryLocation& Library) {
    TBrowserLists lists(Library);
    lists.Browser.ShowPlayerSongs();
    lists.SongList.PrintRow();
}

namespace {

int RunNameList(const TLibraryLocation& library, const char* command, std::span<const std::string> words,
                TNameTable table) {
    const auto arguments = ParseCommand(command, words);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 0, 0);
    EnsureLibraryDatabase(library.DatabasePath());
    // The name table alone: the songs are not read.
    TPrintedList printed;
    TBrowserLists lists(library, &printed);
    lists.Browser.UpdateNameList(table);
    printed.PrintRow();
    return ecSuccess;
}

}  // namespace

int RunGenres(const TLibraryLocation& Library, std::span<const std::string> Words) {
    return RunNameList(Library, "genres", Words, TNameTable::Genre);
}
int RunArtists(const TLibraryLocation& Library, std::span<const std::string> Words) {
    return RunNameList(Library, "artists", Words, TNameTable::Artist);
}
int RunAlbums(const TLibraryLocation& Library, std::span<const std::string> Words) {
    return RunNameList(Library, "albums", Words, TNameTable::Album);
}

}  // namespace orvanta
