/*
 * Turns a mixed list of files and folders into one flat list of song files, imports that list in a
 * single session and words the result. Listing comes first and is kept apart from importing, so
 * folder problems are already in the report when the first song is tried. The import answers with
 * positions in the flat list, which are turned back into paths for the report. Two functions then
 * read that report without changing it: one makes a single line of counts, the other a summary
 * with a line for each problem.
 */
#include "import/PathImport.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/CountText.h"
#include "import/SongImport.h"

namespace orvanta {

namespace {

// Adds the song files of Folder to Songs, and what could not be listed or
// held none to Report.
void ListFolder(const std::string& Folder, bool IncludeSubFolders, std::vector<TSongFile>& Songs,
                TPathImportReport& Report) {
    TFolderListing folder = ListSongFiles(Folder, IncludeSubFolders);
    const std::string directory = FolderDirectory(Folder);
    Report.Skipped += folder.Skipped;
    // A folder can give songs and still land here, when its listing broke off; the songs found
    // before that are imported all the same.
    if (!folder.ListingError.empty()) Report.Unlisted.push_back({directory, folder.ListingError});
    for (const TFolderImportFailure& below : folder.Unreadable)
        Report.Unlisted.push_back({directory + below.FileName, below.Message});
    // After a listing error an empty result proves nothing about the folder, so it is reported
    // only as unlisted.
    if (folder.Songs.empty() && folder.ListingError.empty()) {
        // Whoever chose a folder of folders without its sub-folders learns
        // where its songs are; only then is the tree below it walked.
        const std::size_t below = IncludeSubFolders ? 0 : ListSongFiles(Folder, true).Songs.size();
        Report.FoldersWithoutSongs.push_back({Folder, below});
    }
    for (TSongFile& song : folder.Songs) Songs.push_back(std::move(song));
}

}  // namespace

TPathImportReport ImportPaths(const TLibraryLocation& Library, TID3Engine& ID3Engine, IMediaLength& MediaPlayer,
                              const std::vector<std::string>& Paths, TFolderScanOptions Options,
                              TImportProgress* Progress, const std::stop_token& Stop) {
    TPathImportReport report;
    // Every path is listed before the first song is imported.
    std::vector<TSongFile> songs;
    // Duplicates stay: a song handed over by itself and again within its folder is listed twice
    // and counts twice in Found.
    for (const std::string& path : Paths) {
        if (path.empty()) continue;
        std::error_code error;
        // With the error code this overload gives false instead of throwing, so a path that is
        // missing or cannot be examined goes on as a file.
        if (std::filesystem::is_directory(path, error)) {
            ListFolder(path, Options.IncludeSubFolders, songs, report);
        } else {
            // Shown by its name alone, as a folder's songs are shown below it.
            songs.push_back({GetDirectory(path), GetFileName(path), GetFileName(path)});
        }
    }
    report.Found = static_cast<int>(songs.size());
    if (Progress) Progress->Found(report.Found);

    // Nothing here catches what the session or the import throws; the report gathered so far is
    // then lost to the caller.
    TImportSession session(Library, ID3Engine, MediaPlayer);
    const TSongFilesImport done = ImportSongFiles(session, songs, Options.SkipKnownSongs, Progress, Stop);
    report.Done = done.Done;
    report.Imported = done.Imported;
    report.Known = done.Known;
    report.Stopped = done.Stopped;
    // Song is an index into songs, so that list must keep its order and size until both loops are
    // done. After a folder of three songs, a single file has index 3.
    for (const auto& failed : done.Failed) {
        const TSongFile& file = songs[failed.Song];
        report.Failures.push_back({file.Directory + file.FileName, failed.Message, file.Shown, failed.Reason});
    }
    for (const auto& [song, reason] : done.Skipped) {
        const TSongFile& file = songs[song];
        report.Left.push_back({file.Directory + file.FileName, reason, file.Shown});
    }
    return report;
}

// Stopped with Found 10, Done 4, Imported 2, Known 1 and one failure, it gives "Stopped after 4 of
// 10 files: imported 2 songs, 1 already in the library, 1 failed."
std::string ImportSummary(const TPathImportReport& Report) {
    // Unlisted folders are no part of Done, so the counts in the line need not add up to it.
    const std::size_t failed = Report.Failures.size() + Report.Unlisted.size();
    std::string summary = Report.Stopped
                              ? "Stopped after " + std::to_string(Report.Done) + " of " +
                                    CountOf(static_cast<std::size_t>(Report.Found), "file", "files") + ": imported "
                              : "Imported ";
    summary += CountOf(static_cast<std::size_t>(Report.Imported), "song", "songs");
    if (Report.Known > 0) summary += ", " + std::to_string(Report.Known) + " already in the library";
    if (!Report.Left.empty()) {
        // The reasons, each once, in the order met.
        std::vector<std::string> reasons;
        // Two files left out as "video" give "2 skipped (video)".
        for (const TImportFailure& file : Report.Left)
            if (std::find(reasons.begin(), reasons.end(), file.Message) == reasons.end())
                reasons.push_back(file.Message);
        std::string joined;
        for (const std::string& reason : reasons) joined += (joined.empty() ? "" : ", ") + reason;
        summary += ", " + std::to_string(Report.Left.size()) + " skipped (" + joined + ")";
    }
    if (failed > 0) summary += ", " + std::to_string(failed) + " failed";
    return summary + ".";
}

TJobReport ImportFailureReport(const TPathImportReport& Report) {
    TJobReport report;
    // Files left out do not touch the summary: with nothing but those it stays empty, though
    // Details has their lines.
    if (!Report.Failures.empty()) {
        report.Summary = std::to_string(Report.Failures.size()) + " of " +
                         CountOf(static_cast<std::size_t>(Report.Done), "file", "files") + " could not be imported.";
    }
    if (!Report.Unlisted.empty()) {
        if (!report.Summary.empty()) report.Summary += " ";
        report.Summary += CountOf(Report.Unlisted.size(), "folder", "folders") + " could not be listed.";
    }
    for (const TImportFailure& folder : Report.Unlisted)
        report.Details.push_back(ErrorMessageText(ListingErrorText(folder.Path, folder.Message)));
    // The files by name, so that one is found in a list of hundreds; folders
    // list in no order of their own.
    std::vector<const TImportFailure*> files;
    // The pointers refer into Report.Failures, which stays unchanged here, so sorting moves no
    // texts.
    for (const TImportFailure& file : Report.Failures) files.push_back(&file);
    const auto shown = [](const TImportFailure& file) { return file.Shown.empty() ? file.Path : file.Shown; };
    // The order is by bytes, "B.mp3" before "a.mp3"; files shown by the same name keep the order
    // of the import.
    std::stable_sort(files.begin(), files.end(),
                     [&](const TImportFailure* a, const TImportFailure* b) { return shown(*a) < shown(*b); });
    for (const TImportFailure* file : files) AddFailure(report, shown(*file), file->Message, file->Reason);
    for (const TImportFailure& file : Report.Left)
        report.Details.push_back(FailureLine(file.Shown.empty() ? file.Path : file.Shown, "skipped: " + file.Message));
    return report;
}

}  // namespace orvanta
