// add, add-folder: the Add File and Add Folder flows without their dialogs.

#include <system_error>
#include <vector>

#include "cli/Commands.h"
#include "cli/TerminalText.h"
#include "common/CountText.h"
#include "common/ErrorText.h"
#include "database/LibraryFailure.h"
#include "database/LibrarySchema.h"
#include "import/FolderImport.h"
#include "import/SongImport.h"
#include "import/TagReading.h"
#include "platform/MediaLength.h"
#include "tags/ID3Engine.h"

namespace orvanta {

namespace {

// The main window's engine and media service.
struct TImportTools {
    // One engine and one media reader serve every file of a command. The tools are declared before
    // the import session that is given them, so they are destroyed after it.
    std::unique_ptr<TID3Engine> ID3Engine = ImportTagEngine();
    TMpg123MediaLength MediaPlayer;
};

constexpr TOptionSpec kAddOptions[] = {{"--skip-known", false}};
constexpr TOptionSpec kAddFolderOptions[] = {{"--recursive", false}, {"--skip-known", false}};

}  // namespace

int RunAdd(const TLibraryLocation& Library, std::span<const std::string> Words) {
    const auto arguments = ParseCommand("add", Words, kAddOptions);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 1, kAnyNumber);
    const std::vector<std::string> paths = FullPathOperands(*arguments);
    EnsureLibraryDatabase(Library.DatabasePath());

    TImportTools tools;
    // One session takes all the paths, in the order they were typed.
    TImportSession session(Library, *tools.ID3Engine, tools.MediaPlayer);
    const bool skip_known = arguments->Has("--skip-known");
    std::size_t failed = 0;
    std::size_t added = 0;
    // The index is needed when the library itself fails. At i = 2 of 5 paths, the error raised
    // below is given 5 - 2 = 3 paths not done, the current one included.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        // Handlers are tried in order, so the skipped song and the library failure must stand
        // before std::exception, which would otherwise count them as one bad file. The lookup of a
        // known song is inside the try as well, so its errors are sorted the same way.
        try {
            if (skip_known && session.IsKnown(GetFileName(path), GetDirectory(path))) {
                PrintOut("Skipped " + FileNameForTerminal(path) + " (already in the library)\n");
                // A skipped file is neither added nor failed: a command whose files are all
                // skipped still returns ecSuccess.
                continue;
            }
            session.Addsong(GetFileName(path), GetDirectory(path));
            ++added;
            PrintOut("Added " + FileNameForTerminal(path) + "\n");
        } catch (const ESongSkipped& skipped) {
            PrintOut("Skipped " + FileNameForTerminal(path) + " (" + skipped.what() + ")\n");
        } catch (const ELibraryFailure& failure) {
            // The other files would fail the same way: one message for them all.
            throw failure.StoppedJob({TLibraryJob::Import, added, paths.size() - i, paths.size()});
        } catch (const std::exception& error) {
            // One bad file does not keep the others out.
            ++failed;
            PrintFileFailure(path, error.what(), ImportFailureReason(error));
        }
    }
    if (failed == 0) return ecSuccess;
    // The total is of all the files given, skipped ones included: one failure among four operands
    // reads "1 of 4 files could not be added."
    PrintErr(std::to_string(failed) + " of " + CountOf(arguments->Operands.size(), "file", "files") +
             " could not be added.");
    return ecFailed;
}

int RunAddFolder(const TLibraryLocation& Library, std::span<const std::string> Words) {
    const auto arguments = ParseCommand("add-folder", Words, kAddFolderOptions);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 1, 1);
    const std::string& given = arguments->Operands.front();
    // An empty operand is passed on as it is, not made into a full path.
    const std::string folder = given.empty() ? given : FullPathOperand(given);
    EnsureLibraryDatabase(Library.DatabasePath());

    TImportTools tools;
    TFolderScanReport report;
    try {
        // The values are set by position: first whether to go into subfolders, then whether to
        // skip known songs.
        const TFolderScanOptions options{arguments->Has("--recursive"), arguments->Has("--skip-known")};
        report = SelectFolderOK(Library, *tools.ID3Engine, tools.MediaPlayer, folder, {}, options);
    } catch (const EFolderImportException& error) {
        // Without failed files the scan itself could not run: no summary.
        if (error.Failures().empty()) throw;
        // The assignment in the try never took place, so the report is taken from the exception.
        // The summary below then counts the files that were imported as well as those that failed.
        report = error.Report();
        PrintErr(ErrorMessageText(error.what()));
    }
    PrintOut("Imported " + std::to_string(report.Imported) + ", skipped " + std::to_string(report.Skipped) +
             ", failed " + std::to_string(report.Failures.size()) + ".\n");
    return report.Failures.empty() ? ecSuccess : ecFailed;
}

}  // namespace orvanta
