#pragma once
// The terminal program's commands. Each one parses its own words and calls the
// same core code as the desktop program's windows.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/Arguments.h"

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
    int (*Run)(std::span<const std::string> Words);
};

int RunAdd(std::span<const std::string> Words);
int RunAddFolder(std::span<const std::string> Words);
int RunSongs(std::span<const std::string> Words);
int RunGenres(std::span<const std::string> Words);
int RunArtists(std::span<const std::string> Words);
int RunAlbums(std::span<const std::string> Words);
int RunExport(std::span<const std::string> Words);
int RunTags(std::span<const std::string> Words);
int RunLength(std::span<const std::string> Words);

// Every command, in the order the program's help lists them.
std::span<const TCommand> CommandTable();
const TCommand* FindCommand(const std::string& Name);

// The text of "orvanta-cli --help", and of "orvanta-cli COMMAND --help".
std::string ProgramHelp();
std::string CommandHelp(const TCommand& Command);
std::string VersionText();

// Parses the words of command Name. Prints the command's help and returns
// nothing when it was asked for.
std::optional<TParsedArguments> ParseCommand(const char* Name, std::span<const std::string> Words,
                                             std::span<const TOptionSpec> Options = {});

// Writes Text to standard output as it stands.
void PrintOut(const std::string& Text);
// Writes Text and a line end to standard error, after what standard output holds.
void PrintErr(const std::string& Text);
