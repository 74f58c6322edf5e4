// The rule for failures of the library itself: which results are the
// library's rather than one song's, and the one message a stopped job gives.

#include <sqlite3.h>

#include <cerrno>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "database/LibraryFailure.h"

namespace orvanta {

namespace {

using Kind = TLibraryFailureKind;

// A case's name as a test's: its words joined by "_".
template <typename TCase>
std::string CaseName(const ::testing::TestParamInfo<TCase>& Case) {
    // GoogleTest accepts only letters, digits and underscores in the name of a parameterised case,
    // so "busy snapshot" becomes "busy_snapshot". Only spaces are replaced, which means that a
    // case's name may hold no other punctuation.
    std::string name = Case.param.Name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

// Code is a SQLite result, plain or extended, and SystemError the errno behind it, 0 when there is
// none. An empty Expected means the failure concerns one song, so a job may go on with the next.
struct TClassification {
    const char* Name;
    int Code;
    int SystemError;
    std::optional<Kind> Expected;
};

// The errno decides where SQLite's code alone is too coarse. The same SQLITE_IOERR_WRITE is an I/O
// error with EIO, a full disk with ENOSPC or EDQUOT, and a read-only library with EROFS. Extended
// codes such as SQLITE_BUSY_SNAPSHOT count like their plain form.
constexpr TClassification kClassifications[] = {
    {"full", SQLITE_FULL, 0, Kind::DiskFull},
    {"readonly", SQLITE_READONLY, 0, Kind::ReadOnly},
    {"readonly folder", SQLITE_READONLY_DIRECTORY, 0, Kind::ReadOnly},
    {"busy", SQLITE_BUSY, 0, Kind::Busy},
    {"busy snapshot", SQLITE_BUSY_SNAPSHOT, 0, Kind::Busy},
    {"corrupt", SQLITE_CORRUPT, 0, Kind::Damaged},
    {"not a database", SQLITE_NOTADB, 0, Kind::Damaged},
    {"write error", SQLITE_IOERR_WRITE, EIO, Kind::IoError},
    {"write error of a full disk", SQLITE_IOERR_WRITE, ENOSPC, Kind::DiskFull},
    {"write error of a quota", SQLITE_IOERR_WRITE, EDQUOT, Kind::DiskFull},
    {"refused write", SQLITE_IOERR_WRITE, EROFS, Kind::ReadOnly},
    {"journal not made", SQLITE_CANTOPEN, EACCES, Kind::ReadOnly},
    {"journal gone", SQLITE_CANTOPEN, ENOENT, Kind::CannotOpen},
    // A song's own rows, a statement of the program: the next song need not fail.
    {"constraint", SQLITE_CONSTRAINT_UNIQUE, 0, std::nullopt},
    {"syntax", SQLITE_ERROR, 0, std::nullopt},
    {"too big", SQLITE_TOOBIG, 0, std::nullopt},
};

class LibraryFailureKindTest : public ::testing::TestWithParam<TClassification> {};

TEST_P(LibraryFailureKindTest, TellsTheLibrarysFailuresFromOneSongs) {
    EXPECT_EQ(LibraryFailureKind(GetParam().Code, GetParam().SystemError), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Results, LibraryFailureKindTest, ::testing::ValuesIn(kClassifications),
                         CaseName<TClassification>);

// Here the errno stands alone, with no SQLite code. ENOENT then says nothing about the library and
// gives no kind, whereas together with SQLITE_CANTOPEN it means that the library cannot be opened.
TEST(LibraryFailureKindOfErrno, TakesTheSystemsReasons) {
    EXPECT_EQ(LibraryFailureKindOfErrno(ENOSPC), Kind::DiskFull);
    EXPECT_EQ(LibraryFailureKindOfErrno(EROFS), Kind::ReadOnly);
    EXPECT_EQ(LibraryFailureKindOfErrno(EACCES), Kind::ReadOnly);
    EXPECT_EQ(LibraryFailureKindOfErrno(EIO), Kind::IoError);
    EXPECT_EQ(LibraryFailureKindOfErrno(ENOENT), std::nullopt);
}

// The message of a job that a failure stopped: the problem, what the job did,
// and what follows; the detail is not in it.
struct TStoppedJob {
    const char* Name;
    Kind FailureKind;
    // The job, the songs done, the songs not done and the total, then for saved tags the files
    // whose tag was written but whose row was not. The counts need not add up to the total: an
    // import of 12 with 1 added and 8 not leaves 3 that were already known.
    TLibraryJobOutcome Outcome;
    const char* Text;     // after the problem
    const char* Summary;  // the status bar's line
};

// The wording follows the counts. When done and not done make up the total, as 47 and 19953 do,
// the rest are "the other"; when they do not, as with 1 and 8 of 12, it is "8 more". A single song
// left over is "the last one", and nothing done gives "No song was added." For tags, the summary
// counts files with an outdated row as not saved: 6 untouched and 1 behind make 7.
const TStoppedJob kStoppedJobs[] = {
    {"import stopped by a full disk",
     Kind::DiskFull,
     {TLibraryJob::Import, 47, 19953, 20000},
     "47 songs were added before it filled; the other 19953 were not. The library is intact.",
     "Imported 47 songs, 19953 not imported: the library's disk is full."},
    {"import of songs some of which were known",
     Kind::Busy,
     {TLibraryJob::Import, 1, 8, 12},
     "1 song was added before it was held; 8 more were not. Try again when it has finished.",
     "Imported 1 song, 8 not imported: the library is in use by another program."},
    {"import stopped at its last song",
     Kind::Damaged,
     {TLibraryJob::Import, 2, 1, 3},
     "2 songs were added before the damage was found; the last one was not.",
     "Imported 2 songs, 1 not imported: the library is damaged."},
    {"import stopped at its first song",
     Kind::ReadOnly,
     {TLibraryJob::Import, 0, 5, 5},
     "No song was added.",
     "Imported 0 songs, 5 not imported: the library cannot be written."},
    {"update",
     Kind::IoError,
     {TLibraryJob::Update, 12, 8, 20},
     "12 songs were checked before the error; the other 8 were not.",
     "Checked 12 songs, 8 not checked: the library's disk reports an error."},
    {"removal",
     Kind::Busy,
     {TLibraryJob::Removal, 0, 3, 3},
     "No song was removed. Try again when it has finished.",
     "No song was removed: the library is in use by another program."},
    {"save of tags with a row behind its file",
     Kind::DiskFull,
     {TLibraryJob::SaveTags, 3, 6, 10, {"/m/d.mp3"}},
     "The tags of 3 songs were saved before it filled. \"/m/d.mp3\" has its new tag, but its row in the library "
     "was not updated; Update from Files brings it up to date. The other 6 files were not changed. The library is "
     "intact.",
     "Saved the tags of 3 songs, 7 not saved: the library's disk is full."},
    {"save of tags with rows behind their files",
     Kind::ReadOnly,
     {TLibraryJob::SaveTags, 0, 0, 3, {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}},
     "\"/m/a.mp3\", \"/m/b.mp3\" and \"/m/c.mp3\" have their new tags, but their rows in the library were not "
     "updated; Update from Files brings them up to date.",
     "Saved the tags of 0 songs, 3 not saved: the library cannot be written."},
    {"save of tags that wrote nothing",
     Kind::Busy,
     {TLibraryJob::SaveTags, 0, 4, 4},
     "No tags were saved. Try again when it has finished.",
     "Saved the tags of 0 songs, 4 not saved: the library is in use by another program."},
};

class StoppedJobTest : public ::testing::TestWithParam<TStoppedJob> {};

// A failure starts out knowing only the problem. StoppedJob returns a new one that adds the job's
// outcome to the text and keeps the kind and the detail, so the detail stays available to a caller
// without showing in the message.
TEST_P(StoppedJobTest, SaysWhatIsWrongAndWhatTheJobDid) {
    const TStoppedJob& job = GetParam();
    const ELibraryFailure failure(job.FailureKind, "/data/Database.db", "The problem.", "Error: the detail");
    EXPECT_STREQ(failure.what(), "The problem.");
    const ELibraryFailure stopped = failure.StoppedJob(job.Outcome);
    EXPECT_EQ(stopped.what(), std::string("The problem. ") + job.Text);
    EXPECT_EQ(stopped.Text(), stopped.what());
    EXPECT_EQ(stopped.Summary(), job.Summary);
    EXPECT_EQ(stopped.Detail(), "Error: the detail");
    EXPECT_EQ(stopped.Kind(), job.FailureKind);
}

INSTANTIATE_TEST_SUITE_P(Jobs, StoppedJobTest, ::testing::ValuesIn(kStoppedJobs), CaseName<TStoppedJob>);

TEST(StoppedJob, WritesItsCountsAsTheCallerWants) {
    const ELibraryFailure failure =
        ELibraryFailure(Kind::DiskFull, "/d.db", "Full.", "").StoppedJob({TLibraryJob::Import, 47, 19953, 20000});
    const TCountText grouped = [](std::size_t number) {
        std::string digits = std::to_string(number);
        // Commas go in from the right, so the positions still to come are not shifted. For "19953"
        // the first is 2, giving "19,953", and the next is -1, which ends the loop. The index is
        // signed because for "47" it is already below zero at the start.
        for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
        return digits;
    };
    EXPECT_EQ(failure.Text(grouped),
              "Full. 47 songs were added before it filled; the other 19,953 were not. The library is intact.");
    EXPECT_EQ(failure.Summary(grouped), "Imported 47 songs, 19,953 not imported: the library's disk is full.");
    // A failure outside a job says what is wrong, and no more.
    EXPECT_EQ(ELibraryFailure(Kind::Damaged, "/d.db", "Damaged.", "").Summary(), "The library is damaged.");
}

// The problem follows from what the library's file and folder show.
TEST(MakeLibraryFailure, NamesTheLibraryAndWhatIsWrongWithIt) {
    // Nothing exists at this path, so the messages are built without a file or folder to look at.
    const std::string library = "/no/such/folder/Database.db";
    EXPECT_EQ(MakeLibraryFailure(Kind::Busy, library, "Error: database is locked").Problem(),
              "The library \"" + library + "\" is in use by another program.");
    EXPECT_EQ(MakeLibraryFailure(Kind::Damaged, library, "").Problem(), "The library \"" + library + "\" is damaged.");
    // The errno given last adds the system's own words as a second sentence. The detail text, as
    // in the busy case above, does not appear in the problem.
    EXPECT_EQ(MakeLibraryFailure(Kind::IoError, library, "", ENXIO).Problem(),
              "The library \"" + library + "\" cannot be read or written. No such device or address.");
    // Only the beginning is compared, because the text goes on after the path inside the brackets.
    EXPECT_THAT(MakeLibraryFailure(Kind::DiskFull, library, "").Problem(),
                ::testing::StartsWith("The disk that holds the library is full (\"" + library + "\", "));
    // A library whose file and folder could be written, as far as they show.
    EXPECT_EQ(MakeLibraryFailure(Kind::ReadOnly, library, "").Problem(),
              "The library cannot be written: \"" + library + "\" is read-only.");
}

}  // namespace

}  // namespace orvanta
