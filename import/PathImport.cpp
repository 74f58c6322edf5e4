#include "import/PathImport.h"

#include <filesystem>
#include <system_error>

#include "common/ErrorText.h"
#include "common/SystemText.h"
#include "import/FolderImport.h"
#include "import/SongImport.h"

namespace {

void ImportFolder(const TLibraryLocation& library, TID3Engine& engine, IMediaLength& media, const std::string& folder,
                  TPathImportReport& report) {
    TFolderScanReport scan;
    try {
        scan = SelectFolderOK(library, engine, media, folder, {});
    } catch (const EFolderImportException& failed) {
        // The folder's own report, with each file's reason; this import gives
        // one for all its paths instead.
        scan = failed.Report();
    }
    const std::string directory = FolderDirectory(folder);
    report.Imported += scan.Imported;
    report.Skipped += scan.Skipped;
    for (const TFolderImportFailure& failure : scan.Failures)
        report.Failures.push_back({directory + failure.FileName, failure.Message});
    if (!scan.ListingError.empty()) report.Unlisted.push_back({directory, scan.ListingError});
}

std::string Count(std::size_t number, const char* one, const char* several) {
    return std::to_string(number) + " " + (number == 1 ? one : several);
}

}  // namespace

TPathImportReport ImportPaths(const TLibraryLocation& Library, TID3Engine& ID3Engine, IMediaLength& MediaPlayer,
                              const std::vector<std::string>& Paths) {
    TPathImportReport report;
    TImportSession session(Library, ID3Engine, MediaPlayer);
    for (const std::string& path : Paths) {
        if (path.empty()) continue;
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            ImportFolder(Library, ID3Engine, MediaPlayer, path, report);
            continue;
        }
        try {
            session.Addsong(GetFileName(path), GetDirectory(path));
            ++report.Imported;
        } catch (const std::exception& failure) {
            report.Failures.push_back({path, failure.what()});
        }
    }
    return report;
}

std::string ImportSummary(const TPathImportReport& Report) {
    const std::size_t failed = Report.Failures.size() + Report.Unlisted.size();
    std::string summary = "Imported " + Count(static_cast<std::size_t>(Report.Imported), "song", "songs");
    if (failed > 0) summary += ", " + std::to_string(failed) + " failed";
    return summary + ".";
}

std::string ImportFailureText(const TPathImportReport& Report) {
    std::string text;
    const auto paragraph = [&text](const std::string& line) {
        if (!text.empty()) text += "\n\n";
        text += line;
    };
    for (const TImportFailure& folder : Report.Unlisted)
        paragraph("Cannot list the folder " + Quoted(folder.Path) + ": " + folder.Message);
    if (!Report.Failures.empty()) {
        const std::size_t tried = Report.Failures.size() + static_cast<std::size_t>(Report.Imported);
        paragraph(std::to_string(Report.Failures.size()) + " of " + Count(tried, "file", "files") +
                  " could not be imported:");
        for (const TImportFailure& file : Report.Failures) paragraph(file.Path + ": " + ErrorMessageText(file.Message));
    }
    return text;
}
