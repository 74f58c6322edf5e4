// songs, genres, artists, albums: the lists as the main window's browser fills
// them, printed instead of shown.

#include <algorithm>

#include "browser/LibraryBrowser.h"
#include "cli/Commands.h"
#include "cli/Latin1.h"
#include "cli/TerminalText.h"
#include "database/LibrarySchema.h"

namespace orvanta {

namespace {

constexpr TOptionSpec kSongFilters[] = {
    {"--genre", true}, {"--artist", true}, {"--album", true}, {"--tag-texts", false}};
constexpr TOptionSpec kNameListOptions[] = {{"--tag-texts", false}};

// A list printed as the browser fills it: each row, its cells tab-separated,
// as soon as it is complete, so that a library of any size takes no more
// memory than one row. Its texts are the library's (Latin-1), or UTF-8 when
// the browser shows the tags' own texts.
class TPrintedList : public IListView, private IListRow {
public:
    explicit TPrintedList(bool Utf8 = false) : FUtf8(Utf8) {}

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
    std::string Printed(const std::string& Text) const {
        return FUtf8 ? UnicodeTagTextForTerminal(Text) : TagTextForTerminal(Text);
    }
    void SetCaption(const std::string& Caption) override { FLine.insert(0, Printed(Caption)); }
    void AppendSubItem(const std::string& Text) override { FLine += "\t" + Printed(Text); }

    bool FUtf8;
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
    TBrowserLists(const TLibraryLocation& Library, bool TagTexts) : TBrowserLists(Library, nullptr, TagTexts) {}
    TBrowserLists(const TLibraryLocation& Library, TPrintedList* NameList, bool TagTexts)
        : SongList(TagTexts), Browser(Library, SongList, Shown(NameList), Shown(NameList), Shown(NameList)) {
        if (TagTexts) Browser.ShowTagTexts();
    }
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
    const bool tag_texts = arguments->Has("--tag-texts");
    if (arguments->Options.size() > (tag_texts ? 2u : 1u))
        throw EUsageError("only one of --genre, --artist and --album may be given");
    EnsureLibraryDatabase(Library.DatabasePath());

    TBrowserLists lists(Library, tag_texts);
    const auto filter = std::find_if(arguments->Options.begin(), arguments->Options.end(),
                                     [](const auto& option) { return option.first != "--tag-texts"; });
    if (filter == arguments->Options.end()) {
        lists.Browser.UpdateDatabaseView();
    } else {
        // Choosing the entry in its list, by the library's name of it.
        const auto& [option, name] = *filter;
        const TNameTable table = option == "--genre"    ? TNameTable::Genre
                                 : option == "--artist" ? TNameTable::Artist
                                                        : TNameTable::Album;
        const std::string caption = LibraryNameOfTyped(Library, table, name);
        if (table == TNameTable::Genre) lists.Browser.GenreListSelectItem(caption, true);
        if (table == TNameTable::Artist) lists.Browser.ArtistListSelectItem(caption, true);
        if (table == TNameTable::Album) lists.Browser.AlbumListSelectItem(caption, true);
    }
    lists.SongList.PrintRow();
    return ecSuccess;
}

namespace {

int RunNameList(const TLibraryLocation& library, const char* command, std::span<const std::string> words,
                TNameTable table) {
    const auto arguments = ParseCommand(command, words, kNameListOptions);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 0, 0);
    EnsureLibraryDatabase(library.DatabasePath());
    // The name table alone: the songs are not read.
    const bool tag_texts = arguments->Has("--tag-texts");
    TPrintedList printed(tag_texts);
    TBrowserLists lists(library, &printed, tag_texts);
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
