// songs, genres, artists, albums: the lists as the main window's browser fills
// them, printed instead of shown.

#include "browser/LengthText.h"
#include "browser/LibraryBrowser.h"
#include "cli/BufferedOutput.h"
#include "cli/Commands.h"
#include "cli/Latin1.h"
#include "cli/TerminalText.h"
#include "database/LibrarySchema.h"

namespace orvanta {

namespace {

constexpr TOptionSpec kSongFilters[] = {{"--genre", true}, {"--artist", true}, {"--album", true}};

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

// The window's browser over lists that nothing shows.
struct TBrowser {
    explicit TBrowser(const TLibraryLocation& Library) : Browser(Library, Unshown, Unshown, Unshown, Unshown) {}
    TUnshownList Unshown;
    TLibraryBrowser Browser;
};

// Each song as a line of six tab-separated cells, as the song list shows
// them.
void PrintSong(TBufferedOutput& Out, const TSongCells& Song) {
    std::string& line = Out.Line();
    for (const std::string_view cell : {Song.Name(), Song.Track()}) {
        AppendTagTextForTerminal(line, cell);
        line += '\t';
    }
    // One name at a time: each is valid until the next lookup.
    AppendTagTextForTerminal(line, Song.Album());
    line += '\t';
    AppendTagTextForTerminal(line, Song.Artist());
    line += '\t';
    AppendTagTextForTerminal(line, Song.Genre());
    line += '\t';
    AppendLength(line, Song.Length());
    Out.EndLine();
}

}  // namespace

int RunSongs(const TLibraryLocation& Library, std::span<const std::string> Words) {
    const auto arguments = ParseCommand("songs", Words, kSongFilters);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 0, 0);
    if (arguments->Options.size() > 1) throw EUsageError("only one of --genre, --artist and --album may be given");
    EnsureLibraryDatabase(Library.DatabasePath());

    TBrowser browser(Library);
    TBufferedOutput out;
    const auto print = [&out](const TSongCells& Song) { PrintSong(out, Song); };
    if (arguments->Options.empty()) {
        browser.Browser.ReadSongs(print);
    } else {
        // Choosing the entry in its list; the library holds names in Latin-1.
        const auto& [option, name] = *arguments->Options.begin();
        const TNameTable table = option == "--genre"    ? TNameTable::Genre
                                 : option == "--artist" ? TNameTable::Artist
                                                        : TNameTable::Album;
        browser.Browser.ReadSongs(table, Utf8ToLatin1(name), print);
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
    const auto arguments = ParseCommand(command, words);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 0, 0);
    EnsureLibraryDatabase(library.DatabasePath());
    // The name table alone: the songs are not read.
    TBrowser browser(library);
    TBufferedOutput out;
    browser.Browser.ReadNameList(table, [&out](std::string_view name) {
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
