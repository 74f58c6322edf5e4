// add, add-folder: the Add File and Add Folder flows without their dialogs.

#include "cli/Commands.h"
#include "library/LibraryDatabase.h"

int RunAdd(std::span<const std::string> Words) {
    const auto arguments = ParseCommand("add", Words);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 1, kAnyNumber);
    EnsureLibraryDatabase();
    throw Exception("not built yet");
}

int RunAddFolder(std::span<const std::string> Words) {
    const auto arguments = ParseCommand("add-folder", Words);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 1, 1);
    EnsureLibraryDatabase();
    throw Exception("not built yet");
}
