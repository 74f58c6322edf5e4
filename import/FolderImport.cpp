#include "import/FolderImport.h"

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "common/AsciiText.h"
#include "common/CountText.h"
#include "common/PathText.h"
#include "common/SystemText.h"
#include "database/LibraryFailure.h"
#include "import/JobReport.h"
#include "import/SongImport.h"
#include "tags/OtherFormats.h"

namespace orvanta {

namespace {

// One error for the whole scan: why the listing stopped, if it did, then each
// file that failed with its own message.
std::string ScanErrorText(const std::string& Folder, const std::string& ListingError,
                          const std::vector<TFolderImportFailure>& Failures) {
    std::string text;
    if (!ListingError.empty()) text = ListingErrorText(Folder, ListingError);
    if (!Failures.empty()) {
        if (!text.empty()) text += "\n\n";
        text += CountOf(Failures.size(), "file", "files") + " of " + Quoted(Folder) + " could not be imported:";
        for (const auto& failure : Failures)
            text += "\n\n" + FailureParagraph(EscapedText(failure.FileName), failure.Message, failure.Reason);
    }
    return text;
}

// Walks a tree of folders, entering each folder (by device and inode) once,
// so that a link back up the tree ends.
class TFolderWalk {
public:
    TFolderWalk(TFolderListing& Listing, bool IncludeSubFolders)
        : FListing(Listing), FIncludeSubFolders(IncludeSubFolders) {}

    // Lists Directory (ending in "/"), shown in messages as Shown (its path
    // below the chosen folder, "" for the chosen folder itself).
    void List(const std::string& Directory, const std::string& Shown) {
        if (!FirstVisit(Directory)) return;
        std::vector<std::pair<std::string, std::string>> folders;
        std::error_code error;
        // Hidden entries are listed like any other.
        std::filesystem::directory_iterator entry(Directory, error), end;
        for (; !error && entry != end; entry.increment(error)) {
            const std::string name = entry->path().filename().string();
            std::error_code kind_error;
            // A folder or a broken link named like a song is not a song. The
            // entry knows its kind from the listing; only a link is followed.
            if (IsSongFileName(name) && entry->is_regular_file(kind_error)) {
                FListing.Songs.push_back({Directory, name, Shown + name});
            } else if (FIncludeSubFolders && entry->is_directory(kind_error)) {
                folders.emplace_back(Directory + name + "/", Shown + name + "/");
            } else {
                ++FListing.Skipped;
            }
        }
        if (error) {
            if (Shown.empty())
                FListing.ListingError = error.message();
            else
                FListing.Unreadable.push_back({Shown, error.message()});
        }
        for (const auto& [folder, shown] : folders) List(folder, shown);
    }

private:
    bool FirstVisit(const std::string& Directory) {
        struct stat status {};
        if (::stat(Directory.c_str(), &status) != 0) return true;  // the listing reports why
        return FVisited.insert({status.st_dev, status.st_ino}).second;
    }

    TFolderListing& FListing;
    bool FIncludeSubFolders;
    std::set<std::pair<dev_t, ino_t>> FVisited;
};

}  // namespace

EFolderImportException::EFolderImportException(const std::string& Message, TFolderScanReport Report)
    : Exception(Message), FReport(std::move(Report)) {}

bool IsMp3FileName(std::string_view Name) { return EndsWithIgnoringAsciiCase(Name, ".mp3"); }

bool IsSongFileName(std::string_view Name) { return IsMp3FileName(Name) || OtherFormatOf(Name).has_value(); }

std::string FolderDirectory(const std::string& Folder) { return Folder.empty() ? "/" : WithTrailingSlash(Folder); }

TFolderListing ListSongFiles(const std::string& Folder, bool IncludeSubFolders) {
    TFolderListing listing;
    TFolderWalk(listing, IncludeSubFolders).List(FolderDirectory(Folder), "");
    return listing;
}

std::string NoSongFilesText(const std::string& Folder, std::size_t SongsBelow) {
    std::string text = "No audio files were found in " + Quoted(Folder) + ".";
    if (SongsBelow > 0)
        text += " Its sub-folders hold " + CountOf(SongsBelow, "audio file", "audio files") +
                ": turn on \"Include sub-folders\" to import them.";
    return text;
}

std::string ListingErrorText(const std::string& Folder, const std::string& Reason) {
    return FileErrorText("Cannot list the folder %s", Folder, Reason);
}

TSongFilesImport ImportSongFiles(TImportSession& Session, const std::vector<TSongFile>& Songs, bool SkipKnownSongs,
                                 TImportProgress* Progress, const std::stop_token& Stop) {
    TSongFilesImport result;
    for (std::size_t i = 0; i < Songs.size(); ++i) {
        if (Stop.stop_requested()) {
            result.Stopped = true;
            break;
        }
        const TSongFile& song = Songs[i];
        if (Progress) Progress->Importing(result.Done, song.Shown);
        ++result.Done;
        try {
            if (SkipKnownSongs && Session.IsKnown(song.FileName, song.Directory)) {
                ++result.Known;
                continue;
            }
            Session.Addsong(song.FileName, song.Directory);
            ++result.Imported;
        } catch (const ESongSkipped& skipped) {
            result.Skipped.emplace_back(i, skipped.what());
        } catch (const ELibraryFailure& failure) {
            // Every song after it would fail the same way: the import stops here.
            throw failure.StoppedJob(
                {TLibraryJob::Import, static_cast<std::size_t>(result.Imported), Songs.size() - i, Songs.size()});
        } catch (const std::exception& failure) {
            result.Failed.push_back({i, failure.what(), ImportFailureReason(failure)});
        }
    }
    return result;
}

TFolderScanReport SelectFolderOK(const TLibraryLocation& Library, TID3Engine& ID3Engine, IMediaLength& MediaPlayer,
                                 const std::string& Folder, const std::function<void()>& ScanEnded,
                                 TFolderScanOptions Options, TImportProgress* Progress, const std::stop_token& Stop) {
    if (Folder.empty()) throw EFolderImportException("No folder is chosen.");
    const std::string directory = FolderDirectory(Folder);
    const TFolderListing listing = ListSongFiles(Folder, Options.IncludeSubFolders);

    TFolderScanReport report;
    report.Found = static_cast<int>(listing.Songs.size());
    report.Skipped = listing.Skipped;
    report.ListingError = listing.ListingError;
    for (const TFolderImportFailure& folder : listing.Unreadable)
        report.Failures.push_back({folder.FileName, SystemErrorText("Cannot list the folder", folder.Message)});
    if (Progress) Progress->Found(report.Found);
    TImportSession session(Library, ID3Engine, MediaPlayer);
    TSongFilesImport done;
    try {
        done = ImportSongFiles(session, listing.Songs, Options.SkipKnownSongs, Progress, Stop);
    } catch (const ELibraryFailure&) {
        // The scan has ended all the same.
        if (ScanEnded) ScanEnded();
        throw;
    }
    report.Imported = done.Imported;
    report.Skipped += done.Known + static_cast<int>(done.Skipped.size());
    report.Stopped = done.Stopped;
    // The files after one that failed are still imported; running the scan
    // again would import those before it a second time.
    for (const auto& failed : done.Failed)
        report.Failures.push_back({listing.Songs[failed.Song].Shown, failed.Message, failed.Reason});

    if (ScanEnded) ScanEnded();
    if (!report.ListingError.empty() || !report.Failures.empty()) {
        const std::string text = ScanErrorText(directory, report.ListingError, report.Failures);
        throw EFolderImportException(text, std::move(report));
    }
    return report;
}

}  // namespace orvanta
