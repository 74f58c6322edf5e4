// songs, genres, artists, albums: the lists as the main window's browser fills
// them, printed instead of shown.

#include <algorithm>

#include "browser/LengthText.h"
#include "browser/LibraryBrowser.h"
#include "cli/BufferedOutput.h"
#include "cli/Commands.h"
#include "cli/Latin1.h"
#include "cli/TerminalText.h"
#include "database/LibrarySchema.h"

namespace orvanta {

namespace {

constexpr TOptionSpec kSongFilters[] = {
    {"--genre", true}, {"--artist", true}, {"--album", true}, {"--tag-texts", false}};
constexpr TOptionSpec kNameListOptions[] = {{"--tag-texts", false}};

// A list that nothing shows: the browser's lists, whose rows the commands
// print as the browser reads them rather than keep.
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

// The window's browser over lists that nothing shows; TagTexts: with the
// tags' own texts where the library keeps them.
struct TBrowser {
    explicit TBrowser(const TLibraryLocation& Library, bool TagTexts = false)
        : Browser(Library, Unshown, Unshown, Unshown, Unshown) {
        if (TagTexts) Browser.ShowTagTexts();
    }
    TUnshownList Unshown;
    TLibraryBrowser Browser;
};

// A cell: the tag's own text (UTF-8) where the song has one, else the
// library's (Latin-1).
void AppendCell(std::string& Line, std::string_view Latin1, std::string_view Own) {
    if (Own.empty())
        AppendTagTextForTerminal(Line, Latin1);
    else
        Line += UnicodeTagTextForTerminal(Own);
}

// Each song as a line of six tab-separated cells, as the song list shows
// them.
void PrintSong(TBufferedOutput& Out, const TSongCells& Song) {
    std::string& line = Out.Line();
    AppendCell(line, Song.Name(), Song.OwnName());
    line += '\t';
    AppendTagTextForTerminal(line, Song.Track());
    line += '\t';
    // One name at a time: each is valid until the next lookup.
    AppendCell(line, Song.Album(), Song.OwnAlbum());
    line += '\t';
    AppendCell(line, Song.Artist(), Song.OwnArtist());
    line += '\t';
    AppendCell(line, Song.Genre(), Song.OwnGenre());
    line += '\t';
    AppendLength(line, Song.Length());
    Out.EndLine();
}

}  // namespace

int RunSongs(const TLibraryLocation& Library, std::span<const std::string> Words) {
    const auto arguments = ParseCommand("songs", Words, kSongFilters);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 0, 0);
    const bool tag_texts = arguments->Has("--tag-texts");
    if (arguments->Options.size() > (tag_texts ? 2U : 1U))
        throw EUsageError("only one of --genre, --artist and --album may be given");
    EnsureLibraryDatabase(Library.DatabasePath());

    TBrowser browser(Library, tag_texts);
    TBufferedOutput out;
    const auto print = [&out](const TSongCells& Song) { PrintSong(out, Song); };
    const auto filter = std::find_if(arguments->Options.begin(), arguments->Options.end(),
                                     [](const auto& option) { return option.first != "--tag-texts"; });
    if (filter == arguments->Options.end()) {
        browser.Browser.ReadSongs(print);
    } else {
        // Choosing the entry in its list, by the library's name of it.
        const auto& [option, name] = *filter;
        const TNameTable table = option == "--genre"    ? TNameTable::Genre
                                 : option == "--artist" ? TNameTable::Artist
                                                        : TNameTable::Album;
        browser.Browser.ReadSongs(table, LibraryNameOfTyped(Library, table, name), print);
    }
    return ecSuccess;
}

void PrintPlayerSongs(const TLibraryLocation& Library) {
    TBrowser browser(Library);
    TBufferedOutput out;
    browser.Browser.ReadPlayerSongs([&out](const TSongCells& Song) { PrintSong(out, Song); });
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
    TBrowser browser(library, tag_texts);
    TBufferedOutput out;
    browser.Browser.ReadNameList(table, [&out, tag_texts](std::string_view name) {
        // Under --tag-texts the names are UTF-8.
        if (tag_texts)
            out.Line() += UnicodeTagTextForTerminal(name);
        else
            AppendTagTextForTerminal(out.Line(), name);
        out.EndLine();
    });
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
