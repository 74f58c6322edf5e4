#pragma once
// The terminal program's commands. Each one parses its own words and calls the
// same core code as the desktop program's windows.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "database/LibraryPath.h"

namespace orvanta {

enum TExitCode : int {
    ecSuccess = 0,
    ecFailed = 1,      // the job failed, or some of its files did
    ecUsageError = 2,  // the command line cannot be run as written
};

struct TCommand {
    const char* Name;
    const char* Synopsis;  // the words after the command's name
    const char* Summary;   // one line for the program's own help
    const char* Details;   // the rest of the command's --help
    // Runs the command on Library with the words after its name.
    int (*Run)(const TLibraryLocation& Library, std::span<const std::string> Words);
};

int RunAdd(const TLibraryLocation& Library, std::span<const std::string> Words);
int RunAddFolder(const TLibraryLocation& Library, std::span<const std::string> Words);
int RunSongs(const TLibraryLocation& Library, std::span<const std::string> Words);
int RunGenres(const TLibraryLocation& Library, std::span<const std::string> Words);
int RunArtists(const TLibraryLocation& Library, std::span<const std::string> Words);
int RunAlbums(const TLibraryLocation& Library, std::span<const std::string> Words);
int RunRemove(const TLibraryLocation& Library, std::span<const std::string> Words);
int RunRemoveMissing(const TLibraryLocation& Library, std::span<const std::string> Words);
int RunSetTags(const TLibraryLocation& Library, std::span<const std::string> Words);
int RunUpdate(const TLibraryLocation& Library, std::span<const std::string> Words);
int RunExport(const TLibraryLocation& Library, std::span<const std::string> Words);
int RunPlayer(const TLibraryLocation& Library, std::span<const std::string> Words);
int RunTags(const TLibraryLocation& Library, std::span<const std::string> Words);
int RunLength(const TLibraryLocation& Library, std::span<const std::string> Words);

// Prints the songs that go to the player as `songs` prints songs.
void PrintPlayerSongs(const TLibraryLocation& Library);

const TCommand* FindCommand(const std::string& Name);

// The text of "orvanta-cli --help" (naming the library that the commands use),
// and of "orvanta-cli COMMAND --help".
std::string ProgramHelp(const TLibraryLocation& Library);
std::string CommandHelp(const TCommand& Command);
std::string VersionText();

// Parses the words of command Name. Prints the command's help and returns
// nothing when it was asked for.
std::optional<TParsedArguments> ParseCommand(const char* Name, std::span<const std::string> Words,
                                             std::span<const TOptionSpec> Options = {});

// Writes Text to standard output as it stands.
void PrintOut(const std::string& Text);
// Writes Text (its control characters escaped, line ends kept) and a line end
// to standard error, after what standard output holds.
void PrintErr(const std::string& Text);
// Writes the failure of the file at Path to standard error as PrintErr does,
// the path in front where the message does not name it (the database's
// messages do not). Where an import gave its Reason in a few words, the path
// and the reason, the window's words, and the whole message below them.
void PrintFileFailure(const std::string& Path, const std::string& Message, const std::string& Reason = {});

}  // namespace orvanta
