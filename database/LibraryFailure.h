#pragma once
// A failure of the library itself rather than of one song: the disk that
// holds it full, the library read-only, held by another program past the
// wait, damaged, an input/output error, or not to be opened at all. Every
// further song would fail the same way, so the database layer raises it in
// place of a plain ESqliteException, and a job over many songs lets it
// through at once, adding what it had done (StoppedJob). The user then gets
// one message: what is wrong in plain words, naming the library, and what the
// job did before; the database's own message ("Error: ..." with the
// statement) goes with it as its detail.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/sqlite3dll.h"

namespace orvanta {

enum class TLibraryFailureKind { DiskFull, ReadOnly, Busy, Damaged, IoError, CannotOpen };

// The kind of library failure that an SQLite result code (primary or
// extended) and the system's error number (0 when there is none) stand for;
// none for a failure of one statement or of its values (a constraint, a
// syntax error), which the next song need not meet.
std::optional<TLibraryFailureKind> LibraryFailureKind(int ResultCode, int SystemError);

// The same for a failed system call on the library's own files.
std::optional<TLibraryFailureKind> LibraryFailureKindOfErrno(int SystemError);

// The jobs that write rows, as a library failure tells what they did.
enum class TLibraryJob { Import, Update, Removal, SaveTags };

// What a job had done when a library failure stopped it.
struct TLibraryJobOutcome {
    TLibraryJob Job = TLibraryJob::Import;
    std::size_t Done = 0;        // songs wholly done: added, checked, removed, or saved with their rows
    std::size_t NotReached = 0;  // songs it did not get to, the one under way included
    std::size_t Total = 0;       // songs it was given
    // Song files that hold their new tags but whose rows were not updated.
    std::vector<std::string> RowsBehind = {};
};

// How a message writes a count: plain digits in the terminal (PlainCount),
// grouped as the locale groups them in the window.
using TCountText = std::function<std::string(std::size_t)>;
std::string PlainCount(std::size_t Number);

class ELibraryFailure : public ESqliteException {
public:
    // Problem says what is wrong in plain words and names the library;
    // Detail is the database's own message (empty when Problem is that).
    ELibraryFailure(TLibraryFailureKind Kind, std::string Library, std::string Problem, std::string Detail,
                    std::optional<TLibraryJobOutcome> Outcome = std::nullopt);

    TLibraryFailureKind Kind() const { return FKind; }
    const std::string& Library() const { return FLibrary; }
    const std::string& Problem() const { return FProblem; }
    const std::string& Detail() const { return FDetail; }
    const std::optional<TLibraryJobOutcome>& Outcome() const { return FOutcome; }

    // The same failure, told with what the job had done before it; the
    // message (what()) is then Text().
    ELibraryFailure StoppedJob(TLibraryJobOutcome Outcome) const;

    // The whole message: the problem, what the job did, and what follows
    // for the library ("The library is intact.").
    std::string Text(const TCountText& Count = PlainCount) const;
    // One line for a status bar: "Imported 47 songs, 19953 not imported: the
    // library's disk is full."
    std::string Summary(const TCountText& Count = PlainCount) const;

private:
    TLibraryFailureKind FKind;
    std::string FLibrary;
    std::string FProblem;
    std::string FDetail;
    std::optional<TLibraryJobOutcome> FOutcome;
};

// The failure of the library at Library of that kind, its problem told from
// what the library's file and folder show now (how much is free, what cannot
// be written); Detail as for ELibraryFailure.
ELibraryFailure MakeLibraryFailure(TLibraryFailureKind Kind, const std::string& Library, const std::string& Detail,
                                   int SystemError = 0);

}  // namespace orvanta
