// orvanta-cli: the library's jobs from a terminal. Every command runs the same
// core code as the desktop program; this file only dispatches and turns an
// escaping error into its message and an exit code.

#include <cerrno>
#include <cstdio>
#include <exception>
#include <locale>
#include <optional>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "common/ErrorText.h"
#include "common/SystemText.h"
#include "database/LibraryFailure.h"

namespace orvanta {

namespace {

int Dispatch(const TLibraryLocation& library, const std::vector<std::string>& words) {
    if (words.empty()) throw EUsageError("missing command");
    const std::string& first = words.front();
    if (first == "--help" || first == "-h" || first == "help") {
        PrintOut(ProgramHelp(library));
        return ecSuccess;
    }
    if (first == "--version") {
        PrintOut(VersionText());
        return ecSuccess;
    }
    const TCommand* command = FindCommand(first);
    if (!command) throw EUsageError("unknown command '" + first + "'");
    const std::span<const std::string> rest(words.begin() + 1, words.end());
    try {
        return command->Run(library, rest);
    } catch (const EUsageError& error) {
        PrintErr(std::string("orvanta-cli ") + command->Name + ": " + error.what());
        PrintErr(std::string("Try 'orvanta-cli ") + command->Name + " --help'.");
        return ecUsageError;
    }
}

// A command whose output did not reach its file (a full disk, say) has
// failed, whatever the command itself did.
int FinishOutput(int code) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return code;
    const int error = errno;
    const std::string what = "Cannot write to standard output";
    PrintErr(ErrorMessageText(error != 0 ? SystemErrorText(what, error) : what));
    return ecFailed;
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    // The genre list sorts with the user's locale, as the desktop program's does.
    try {
        std::locale::global(std::locale(""));
    } catch (const std::runtime_error&) {
        // An unknown locale in the environment: keep the classic one.
    }
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (const std::optional<int> wait = ProgramBusyTimeout()) TSqliteDatabase::SetBusyTimeout(*wait);
    try {
        // The one place that decides which library the commands work on.
        return FinishOutput(Dispatch(ProgramLibrary(), words));
    } catch (const EUsageError& error) {
        PrintErr(std::string("orvanta-cli: ") + error.what());
        PrintErr("Try 'orvanta-cli --help'.");
        return ecUsageError;
    } catch (const ELibraryFailure& failure) {
        // Once, with the database's own message below it.
        PrintErr(ErrorMessageText(failure.what()));
        if (!failure.Detail().empty()) PrintErr(failure.Detail());
        return ecFailed;
    } catch (const std::exception& error) {
        PrintErr(ErrorMessageText(error.what()));
        return ecFailed;
    }
}
