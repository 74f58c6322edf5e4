// songs, genres, artists, albums: the lists as the main window's browser fills
// them, printed instead of shown.

#include "cli/Commands.h"
#include "cli/Latin1.h"
#include "library/LibraryDatabase.h"

namespace {

constexpr TOptionSpec kSongFilters[] = {{"--genre", true}, {"--artist", true}, {"--album", true}};

}  // namespace

int RunSongs(std::span<const std::string> Words) {
    const auto arguments = ParseCommand("songs", Words, kSongFilters);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 0, 0);
    if (arguments->Options.size() > 1) throw EUsageError("only one of --genre, --artist and --album may be given");
    EnsureLibraryDatabase();
    throw Exception("not built yet");
}

namespace {

int RunNameList(const char* command, std::span<const std::string> words) {
    const auto arguments = ParseCommand(command, words);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 0, 0);
    EnsureLibraryDatabase();
    throw Exception("not built yet");
}

}  // namespace

int RunGenres(std::span<const std::string> Words) { return RunNameList("genres", Words); }
int RunArtists(std::span<const std::string> Words) { return RunNameList("artists", Words); }
int RunAlbums(std::span<const std::string> Words) { return RunNameList("albums", Words); }
