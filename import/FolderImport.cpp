#include "import/FolderImport.h"

#include <filesystem>
#include <system_error>

#include "common/AsciiText.h"
#include "common/PathText.h"
#include "common/SystemText.h"
#include "import/SongImport.h"

namespace {

// One error for the whole scan: why the listing stopped, if it did, then each
// file that failed with its own message.
std::string ScanErrorText(const std::string& Folder, const std::string& ListingError,
                          const std::vector<TFolderImportFailure>& Failures) {
    std::string text;
    if (!ListingError.empty()) text = "Cannot list the folder " + Quoted(Folder) + ": " + ListingError;
    if (!Failures.empty()) {
        if (!text.empty()) text += "\n\n";
        text += Failures.size() == 1 ? "1 file of " : std::to_string(Failures.size()) + " files of ";
        text += Quoted(Folder) + " could not be imported:";
        for (const auto& failure : Failures) text += "\n\n" + failure.FileName + ": " + failure.Message;
    }
    return text;
}

}  // namespace

EFolderImportException::EFolderImportException(const std::string& Message, TFolderScanReport Report)
    : Exception(Message), FReport(std::move(Report)) {}

bool IsMp3FileName(std::string_view Name) { return EndsWithIgnoringAsciiCase(Name, ".mp3"); }

std::string FolderDirectory(const std::string& Folder) { return Folder.empty() ? "/" : WithTrailingSlash(Folder); }

TFolderScanReport SelectFolderOK(const TLibraryLocation& Library, TID3Engine& ID3Engine, IMediaLength& MediaPlayer,
                                 const std::string& Folder, const std::function<void()>& ScanEnded) {
    if (Folder.empty()) throw EFolderImportException("No folder is chosen.");
    const std::string directory = FolderDirectory(Folder);

    TFolderScanReport report;
    TImportSession session(Library, ID3Engine, MediaPlayer);
    std::error_code error;
    // One level only; hidden entries are listed like any other.
    std::filesystem::directory_iterator entry(Folder, error), end;
    for (; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // A folder or a broken link named like a song is not a song.
        std::error_code kindError;
        if (!IsMp3FileName(name) || !std::filesystem::is_regular_file(entry->path(), kindError)) {
            ++report.Skipped;
            continue;
        }
        try {
            session.Addsong(name, directory);
            ++report.Imported;
        } catch (const std::exception& failure) {
            // The files after it are still imported; running the scan again
            // would import those before it a second time.
            report.Failures.push_back({name, failure.what()});
        }
    }
    if (error) report.ListingError = error.message();

    if (ScanEnded) ScanEnded();
    if (!report.ListingError.empty() || !report.Failures.empty()) {
        const std::string text = ScanErrorText(directory, report.ListingError, report.Failures);
        throw EFolderImportException(text, std::move(report));
    }
    return report;
}
