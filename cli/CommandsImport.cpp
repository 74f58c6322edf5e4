// add, add-folder: the Add File and Add Folder flows without their dialogs.

#include <filesystem>
#include <system_error>

#include "cli/Commands.h"
#include "cli/ErrorText.h"
#include "library/FolderImport.h"
#include "library/LibraryDatabase.h"
#include "library/SongImport.h"
#include "platform/MediaLength.h"
#include "tags/ID3Engine.h"

namespace {

// The file dialogs hand over full paths; so do these commands.
std::string FullPath(const std::string& Given) {
    return std::filesystem::absolute(Given).lexically_normal().string();
}

// The main window's engine: a tag only at the start of a file, nothing written.
struct TImportTools {
    TImportTools() {
        ID3Engine.SetFullID3TagSeek(false);
        ID3Engine.SetWriteID3V1(false);
    }
    TID3Engine ID3Engine;
    TMpg123MediaLength MediaPlayer;
};

struct TFolderCount {
    int Songs = 0;    // entries the scan imports
    int Skipped = 0;  // every other entry
};

// The folder's entries by the scan's own rule, for the summary.
TFolderCount CountEntries(const std::string& folder) {
    TFolderCount count;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code kindError;
        if (IsMp3FileName(entry->path().filename().string()) &&
            std::filesystem::is_regular_file(entry->path(), kindError)) {
            ++count.Songs;
        } else {
            ++count.Skipped;
        }
    }
    return count;
}

}  // namespace

int RunAdd(std::span<const std::string> Words) {
    const auto arguments = ParseCommand("add", Words);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 1, kAnyNumber);
    EnsureLibraryDatabase();

    TImportTools tools;
    std::size_t failed = 0;
    for (const std::string& given : arguments->Operands) {
        const std::string path = FullPath(given);
        try {
            Addsong(tools.ID3Engine, tools.MediaPlayer, GetFileName(path), GetDirectory(path));
            PrintOut("Added " + path + "\n");
        } catch (const std::exception& error) {
            // One bad file does not keep the others out.
            ++failed;
            // Most messages name the file already; those of the database do not.
            const std::string message = ErrorBoxText(error.what());
            PrintErr(message.find(path) == std::string::npos ? path + ": " + message : message);
        }
    }
    if (failed == 0) return ecSuccess;
    PrintErr(std::to_string(failed) + " of " + std::to_string(arguments->Operands.size()) +
             (arguments->Operands.size() == 1 ? " file" : " files") + " could not be added.");
    return ecFailed;
}

int RunAddFolder(std::span<const std::string> Words) {
    const auto arguments = ParseCommand("add-folder", Words);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 1, 1);
    const std::string& given = arguments->Operands.front();
    const std::string folder = given.empty() ? given : FullPath(given);
    EnsureLibraryDatabase();

    TImportTools tools;
    const TFolderCount count = CountEntries(folder);
    int imported = 0;
    std::size_t failed = 0;
    try {
        imported = SelectFolderOK(tools.ID3Engine, tools.MediaPlayer, folder, {});
    } catch (const EFolderImportException& error) {
        // Without failed files the scan itself could not run: no summary.
        if (error.Failures().empty()) throw;
        failed = error.Failures().size();
        imported = count.Songs - static_cast<int>(failed);
        PrintErr(ErrorBoxText(error.what()));
    }
    PrintOut("Imported " + std::to_string(imported) + ", skipped " + std::to_string(count.Skipped) + ", failed " +
             std::to_string(failed) + ".\n");
    return failed == 0 ? ecSuccess : ecFailed;
}
