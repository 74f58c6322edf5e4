// export: the device export job, with its progress on the terminal.

#include "cli/Commands.h"
#include "library/LibraryDatabase.h"

int RunExport(std::span<const std::string> Words) {
    const auto arguments = ParseCommand("export", Words);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 1, 1);
    EnsureLibraryDatabase();
    throw Exception("not built yet");
}
