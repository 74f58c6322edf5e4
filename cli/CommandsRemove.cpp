// remove, remove-missing: songs taken out of the library; their files stay.

#include "cli/Commands.h"
#include "cli/TerminalText.h"
#include "common/CountText.h"
#include "database/LibraryFailure.h"
#include "database/LibrarySchema.h"
#include "database/SongRemoval.h"

namespace orvanta {

namespace {

// Removes Songs in one transaction and prints each one's path.
void RemoveAndReport(const TLibraryLocation& Library, const std::vector<TSongPath>& Songs) {
    std::vector<std::int64_t> ids;
    std::string text;
    for (const TSongPath& song : Songs) {
        ids.push_back(song.Id);
        text += "Removed " + FileNameForTerminal(song.Path) + "\n";
    }
    const int removed = RemoveSongs(Library, ids);
    text += "Removed " + CountOf(static_cast<std::size_t>(removed), "song", "songs") + " from the library.\n";
    PrintOut(text);
}

// The songs that a removal takes out, as Find gives them; a failure of the
// library there is the removal's, before any song went.
template <typename TFind>
std::vector<TSongPath> SongsToRemove(TFind&& Find, std::size_t Given) {
    try {
        return Find();
    } catch (const ELibraryFailure& failure) {
        throw failure.StoppedJob({TLibraryJob::Removal, 0, Given, Given});
    }
}

}  // namespace

int RunRemove(const TLibraryLocation& Library, std::span<const std::string> Words) {
    const auto arguments = ParseCommand("remove", Words);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 1, kAnyNumber);
    // The library holds full paths, as the file dialogs give them.
    const std::vector<std::string> paths = FullPathOperands(*arguments);
    EnsureLibraryDatabase(Library.DatabasePath());

    const std::vector<TSongPath> songs = SongsToRemove([&] { return SongsAtPaths(Library, paths); }, paths.size());
    int missing = 0;
    for (const std::string& path : paths) {
        const bool known =
            std::any_of(songs.begin(), songs.end(), [&](const TSongPath& song) { return song.Path == path; });
        if (!known) {
            PrintErr("Not in the library: " + FileNameForTerminal(path));
            ++missing;
        }
    }
    RemoveAndReport(Library, songs);
    return missing == 0 ? ecSuccess : ecFailed;
}

int RunRemoveMissing(const TLibraryLocation& Library, std::span<const std::string> Words) {
    const auto arguments = ParseCommand("remove-missing", Words);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 0, 0);
    EnsureLibraryDatabase(Library.DatabasePath());
    RemoveAndReport(Library, SongsToRemove([&] { return MissingSongs(Library); }, 0));
    return ecSuccess;
}

}  // namespace orvanta
