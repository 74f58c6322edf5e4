/*
 * Sorts SQLite result codes and system error numbers into a few kinds of library failure and words
 * each one for the user. The problem text is made once, from the state of the file, its folder and
 * its disk at that moment, and is then kept in the exception. A job that is stopped adds its
 * counts by making a second exception from the first. The full message and the status line are
 * composed from these stored parts on each call, so the same failure can be told with differently
 * written counts.
 */
#include "database/LibraryFailure.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "common/PathText.h"
#include "common/SizeText.h"
#include "common/SystemText.h"

namespace orvanta {

namespace {

// The library's own file, where a link leads to it: its folder and its disk
// are those of that file, as SQLite's journal and log are.
std::string TargetOf(const std::string& Library) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(Library, error);
    // canonical() fails for a file that does not exist, among other cases; the path is then used
    // as given.
    return error ? Library : target.string();
}

std::string FolderOf(const std::string& Library) {
    const std::string folder = SplitAtLastSlash(TargetOf(Library)).Folder;
    // An empty folder becomes the current one, because statvfs and faccessat fail on an empty
    // path.
    return folder.empty() ? "." : folder;
}

// Whether the user may write Path; a path that does not exist is no sign of
// a read-only library.
bool Writable(const std::string& Path) {
    // AT_EACCESS tests the effective user and group, as opening the file would, where plain
    // access() tests the real ones. Any error other than a missing file counts as not writable.
    return ::faccessat(AT_FDCWD, Path.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

// Why the library cannot be written, as its file and folder show it now; none
// when they show nothing of the kind.
std::optional<std::string> ReadOnlyProblem(const std::string& Library) {
    const std::string start = "The library cannot be written: ";
    struct statvfs volume {};
    // The file system is asked first: on a read-only one the two tests below would fail as well,
    // and the message would blame the file or the folder instead of the volume.
    if (::statvfs(FolderOf(Library).c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0)
        return start + Quoted(Library) + " lies on a read-only file system.";
    if (!Writable(TargetOf(Library))) return start + Quoted(Library) + " is read-only.";
    // The folder matters even when the file can be written, since SQLite creates its journal or
    // log beside the library.
    if (!Writable(FolderOf(Library))) return start + "the folder of " + Quoted(Library) + " is read-only.";
    return std::nullopt;
}

// The bytes free on the library's disk, or none when that cannot be told.
std::optional<std::uint64_t> FreeBytes(const std::string& Library) {
    struct statvfs volume {};
    if (::statvfs(FolderOf(Library).c_str(), &volume) != 0) return std::nullopt;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
    // bytes are 4096000 bytes. The cast comes before the multiplication so that it is done in 64
    // bits.
    return static_cast<std::uint64_t>(volume.f_bavail) * volume.f_frsize;
}

std::string FreeSpaceOf(const std::string& Library) { return FreeSpaceText(FreeBytes(Library).value_or(0)); }

std::string Problem(TLibraryFailureKind Kind, const std::string& Library, int SystemError) {
    switch (Kind) {
        case TLibraryFailureKind::DiskFull:
            return "The disk that holds the library is full (" + Quoted(Library) + ", " + FreeSpaceOf(Library) + ").";
        case TLibraryFailureKind::ReadOnly:
            // The general sentence serves when the file and folder look writable by now, although
            // the write was refused.
            return ReadOnlyProblem(Library).value_or("The library cannot be written: " + Quoted(Library) +
                                                     " is read-only.");
        case TLibraryFailureKind::Busy: return "The library " + Quoted(Library) + " is in use by another program.";
        case TLibraryFailureKind::Damaged: return "The library " + Quoted(Library) + " is damaged.";
        case TLibraryFailureKind::IoError:
            // EIO and 0 add nothing to the fixed sentence below; another error number has a system
            // text worth showing.
            if (SystemError != 0 && SystemError != EIO)
                return FileErrorText("The library %s cannot be read or written", Library, SystemError) + ".";
            return "The library " + Quoted(Library) + " cannot be read or written: its disk reports an error.";
        case TLibraryFailureKind::CannotOpen:
            if (SystemError != 0) return FileErrorText("The library %s cannot be opened", Library, SystemError) + ".";
            return "The library " + Quoted(Library) + " cannot be opened.";
    }
    // Reached by a value outside the enumeration alone. The switch has no default, which lets a
    // compiler warn when a new kind is not handled.
    return "The library " + Quoted(Library) + " cannot be used.";
}

// When the job's songs stopped, after "were added".
const char* Before(TLibraryFailureKind Kind) {
    switch (Kind) {
        case TLibraryFailureKind::DiskFull: return "before it filled";
        case TLibraryFailureKind::ReadOnly: return "before it became read-only";
        case TLibraryFailureKind::Busy: return "before it was held";
        case TLibraryFailureKind::Damaged: return "before the damage was found";
        case TLibraryFailureKind::IoError: return "before the error";
        case TLibraryFailureKind::CannotOpen: return "before it could not be opened";
    }
    return "before";
}

// The failure in a few words, for a status bar.
const char* ShortProblem(TLibraryFailureKind Kind) {
    switch (Kind) {
        case TLibraryFailureKind::DiskFull: return "the library's disk is full";
        case TLibraryFailureKind::ReadOnly: return "the library cannot be written";
        case TLibraryFailureKind::Busy: return "the library is in use by another program";
        case TLibraryFailureKind::Damaged: return "the library is damaged";
        case TLibraryFailureKind::IoError: return "the library's disk reports an error";
        case TLibraryFailureKind::CannotOpen: return "the library cannot be opened";
    }
    return "the library cannot be used";
}

// What follows for the library, when a job stopped.
const char* Closing(TLibraryFailureKind Kind) {
    switch (Kind) {
        case TLibraryFailureKind::DiskFull: return "The library is intact.";
        case TLibraryFailureKind::Busy: return "Try again when it has finished.";
        // The empty text tells FailureText to append nothing.
        default: return "";
    }
}

const char* WasWere(std::size_t Number) { return Number == 1 ? "was" : "were"; }

std::string Songs(const TCountText& Count, std::size_t Number) {
    return Count(Number) + (Number == 1 ? " song" : " songs");
}

// After what was done, the songs not reached: "; the other 8 were not".
std::string Rest(const TCountText& Count, std::size_t NotReached, bool AllTheRest) {
    if (NotReached == 0) return "";
    // AllTheRest is false when the counts do not add up to the total, and "the other" would then
    // be untrue. With 47 done, 3 not reached and a total of 60 the text is "; 3 more were not".
    if (!AllTheRest) return "; " + Count(NotReached) + " more " + WasWere(NotReached) + " not";
    if (NotReached == 1) return "; the last one was not";
    return "; the other " + Count(NotReached) + " were not";
}

// "47 songs were added before it filled; the other 19953 were not."
std::string SongsDone(const TCountText& Count, const char* Verb, const TLibraryJobOutcome& Outcome,
                      TLibraryFailureKind Kind) {
    // With nothing done, the number of songs not reached is left out.
    if (Outcome.Done == 0) return std::string("No song was ") + Verb + ".";
    // 47 done and 19953 not reached add up to a total of 20000, which chooses the wording "the
    // other 19953".
    return Songs(Count, Outcome.Done) + " " + WasWere(Outcome.Done) + " " + Verb + " " + Before(Kind) +
           Rest(Count, Outcome.NotReached, Outcome.Done + Outcome.NotReached == Outcome.Total) + ".";
}

// "a.mp3", "b.mp3" and "c.mp3".
std::string NameList(const std::vector<std::string>& Paths) {
    std::string text;
    for (std::size_t i = 0; i < Paths.size(); ++i) {
        // For three paths, the second is preceded by a comma and the third by "and"; a single path
        // gets neither.
        if (i > 0) text += i + 1 == Paths.size() ? " and " : ", ";
        text += Quoted(Paths[i]);
    }
    return text;
}

// Tells of up to three groups, each left out when empty: songs saved with their rows, files whose
// rows lag behind, and files not touched. The second group is named file by file, because the user
// has to act on it.
std::string TagsSaved(const TCountText& Count, const TLibraryJobOutcome& Outcome, TLibraryFailureKind Kind) {
    // When nothing was saved and no row is behind, this one sentence is the whole text. Past this
    // line at least one of the first two groups has written something, so the leading space of the
    // last sentence always follows text.
    if (Outcome.Done == 0 && Outcome.RowsBehind.empty()) return "No tags were saved.";
    std::string text;
    if (Outcome.Done > 0) text = "The tags of " + Songs(Count, Outcome.Done) + " were saved " + Before(Kind) + ".";
    if (!Outcome.RowsBehind.empty()) {
        if (!text.empty()) text += " ";
        text += Outcome.RowsBehind.size() == 1
                    ? NameList(Outcome.RowsBehind) +
                          " has its new tag, but its row in the library was not updated; Update from Files brings "
                          "it up to date."
                    : NameList(Outcome.RowsBehind) +
                          " have their new tags, but their rows in the library were not updated; Update from Files "
                          "brings them up to date.";
    }
    if (Outcome.NotReached > 0) {
        // Files with rows behind are not part of Done and must be added for the sum to be right.
        // With 5 done, 1 behind and 4 not reached, a total of 10 gives "The other 4 files were not
        // changed.", a total of 12 "4 more files were not changed."
        const bool rest = Outcome.Done + Outcome.RowsBehind.size() + Outcome.NotReached == Outcome.Total;
        text += std::string(" ") + (rest ? "The other " : "") + Count(Outcome.NotReached) + (rest ? "" : " more") +
                (Outcome.NotReached == 1 ? " file was" : " files were") + " not changed.";
    }
    return text;
}

std::string OutcomeText(const TCountText& Count, const TLibraryJobOutcome& Outcome, TLibraryFailureKind Kind) {
    switch (Outcome.Job) {
        case TLibraryJob::Import: return SongsDone(Count, "added", Outcome, Kind);
        case TLibraryJob::Update: return SongsDone(Count, "checked", Outcome, Kind);
        case TLibraryJob::Removal: return SongsDone(Count, "removed", Outcome, Kind);
        case TLibraryJob::SaveTags: return TagsSaved(Count, Outcome, Kind);
    }
    return "";
}

// Problem as a sentence that another can follow.
std::string Sentence(std::string Text) {
    if (!Text.empty() && Text.back() != '.' && Text.back() != '!' && Text.back() != '?') Text += '.';
    return Text;
}

// Joins problem, outcome and closing with single spaces. Without an outcome the problem is
// returned as it is, and neither a full stop nor a closing is added.
std::string FailureText(TLibraryFailureKind Kind, const std::string& Problem,
                        const std::optional<TLibraryJobOutcome>& Outcome, const TCountText& Count) {
    if (!Outcome) return Problem;
    std::string text = Sentence(Problem) + " " + OutcomeText(Count, *Outcome, Kind);
    if (const std::string closing = Closing(Kind); !closing.empty()) text += " " + closing;
    return text;
}

}  // namespace

std::optional<TLibraryFailureKind> LibraryFailureKindOfErrno(int SystemError) {
    switch (SystemError) {
        case ENOSPC:
        // A used-up quota is told as a full disk, since the user is out of room either way.
        case EDQUOT: return TLibraryFailureKind::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS: return TLibraryFailureKind::ReadOnly;
        case EIO: return TLibraryFailureKind::IoError;
        default: return std::nullopt;
    }
}

std::optional<TLibraryFailureKind> LibraryFailureKind(int ResultCode, int SystemError) {
    // An extended result code keeps its primary code in the low byte: SQLITE_IOERR_WRITE is 778,
    // or 0x30A, and masks to 10, which is SQLITE_IOERR.
    switch (ResultCode & 0xFF) {
        case SQLITE_FULL: return TLibraryFailureKind::DiskFull;
        case SQLITE_READONLY:
        case SQLITE_PERM: return TLibraryFailureKind::ReadOnly;
        case SQLITE_BUSY: return TLibraryFailureKind::Busy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return TLibraryFailureKind::Damaged;
        case SQLITE_IOERR:
            // SQLite reports some full disks and refused writes as I/O errors.
            return LibraryFailureKindOfErrno(SystemError).value_or(TLibraryFailureKind::IoError);
        case SQLITE_CANTOPEN: {
            // The library's journal or log that cannot be made beside it.
            const auto kind = LibraryFailureKindOfErrno(SystemError);
            // A permission error here gives ReadOnly and a lack of room DiskFull. An EIO, or a
            // number with no kind of its own, leaves the failure as CannotOpen.
            return kind && *kind != TLibraryFailureKind::IoError ? *kind : TLibraryFailureKind::CannotOpen;
        }
        // None means that the failure belongs to one statement, so a job may go on with its next
        // song.
        default: return std::nullopt;
    }
}

std::string PlainCount(std::size_t Number) { return std::to_string(Number); }

// The base class is initialised before the members, so FailureText reads Problem and Outcome while
// they are still whole; the moves that empty them come after. Inside the constructor, Problem is
// the parameter and hides the function of that name.
ELibraryFailure::ELibraryFailure(TLibraryFailureKind Kind, std::string Library, std::string Problem, std::string Detail,
                                 std::optional<TLibraryJobOutcome> Outcome)
    : ESqliteException(FailureText(Kind, Problem, Outcome, PlainCount)),
      FKind(Kind),
      FLibrary(std::move(Library)),
      FProblem(std::move(Problem)),
      FDetail(std::move(Detail)),
      FOutcome(std::move(Outcome)) {}

// Leaves this failure unchanged and carries its problem text over as it was worded, without
// looking at the disk again. An outcome already held is replaced, not added to.
ELibraryFailure ELibraryFailure::StoppedJob(TLibraryJobOutcome Outcome) const {
    return ELibraryFailure(FKind, FLibrary, FProblem, FDetail, std::move(Outcome));
}

std::string ELibraryFailure::Text(const TCountText& Count) const {
    return FailureText(FKind, FProblem, FOutcome, Count);
}

std::string ELibraryFailure::Summary(const TCountText& Count) const {
    std::string problem = ShortProblem(FKind);
    if (!FOutcome) {
        // The phrase is capitalised here because it opens the line; with an outcome it follows a
        // colon. The cast to unsigned char is needed since toupper is undefined for negative
        // values.
        problem.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(problem.front())));
        return problem + ".";
    }
    const TLibraryJobOutcome& outcome = *FOutcome;
    // Files with rows behind count as left here, although they hold their new tags: 5 done, 4 not
    // reached and 1 behind reads "Saved the tags of 5 songs, 5 not saved".
    const std::size_t left = outcome.NotReached + outcome.RowsBehind.size();
    std::string done;
    switch (outcome.Job) {
        case TLibraryJob::Import:
            done = "Imported " + Songs(Count, outcome.Done) + ", " + Count(left) + " not imported";
            break;
        case TLibraryJob::Update:
            done = "Checked " + Songs(Count, outcome.Done) + ", " + Count(left) + " not checked";
            break;
        case TLibraryJob::Removal:
            // With nothing removed, the number left is not given either.
            done = outcome.Done == 0 ? std::string("No song was removed")
                                     : "Removed " + Songs(Count, outcome.Done) + ", " + Count(left) + " not removed";
            break;
        case TLibraryJob::SaveTags:
            done = "Saved the tags of " + Songs(Count, outcome.Done) + ", " + Count(left) + " not saved";
            break;
    }
    return done + ": " + problem + ".";
}

ELibraryFailure MakeLibraryFailure(TLibraryFailureKind Kind, const std::string& Library, const std::string& Detail,
                                   int SystemError) {
    // A journal or log that cannot be made beside a library that cannot be
    // written, or on a disk without room for it.
    if (Kind == TLibraryFailureKind::CannotOpen && ReadOnlyProblem(Library)) Kind = TLibraryFailureKind::ReadOnly;
    // An optional without a value is not equal to 0, so a disk whose free space cannot be read is
    // not taken for a full one.
    if ((Kind == TLibraryFailureKind::CannotOpen || Kind == TLibraryFailureKind::IoError) && FreeBytes(Library) == 0u)
        Kind = TLibraryFailureKind::DiskFull;
    // Worded after the kind is settled, so that the text and the kind agree. The checks show the
    // disk as it is during this call, which should therefore follow the failure closely.
    return ELibraryFailure(Kind, Library, Problem(Kind, Library, SystemError), Detail);
}

}  // namespace orvanta
