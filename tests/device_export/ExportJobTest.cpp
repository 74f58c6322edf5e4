// The export job as the window side sees it: what it reports, where it stops,
// and what it leaves on the destination when it stops or fails: the earlier
// index files as they were, each song as it was or whole and new, and
// nothing of its own.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "ExportFixture.h"
#include "device_export/DestinationFolder.h"

namespace orvanta {

namespace {

// SetUp fills these five with old content, and the checks for an untouched index go through the
// same list.
const std::vector<std::string> kIndexFiles{"Genre.bin", "Artist.bin", "Album.bin", "Songs.bin", "Name.bin"};

// A library of two songs, a.mp3 ("A") before b.mp3 ("B"), with a destination
// that still holds the files of an earlier export.
class ExportJobTest : public ::testing::Test {
protected:
    // The titles A and B fix the copy order, a.mp3 first. The index files start with a text no
    // export writes, so an unchanged file can be told from a rewritten one.
    void SetUp() override {
        library.AddSongWithFile(1, "A", "a.mp3", "first song");
        library.AddSongWithFile(2, "B", "b.mp3", "second song");
        for (const auto& file : kIndexFiles) WriteFile(library.Destination() / file, "earlier export");
    }

    // Runs a job that is asked to stop inside the given step's report.
    void ExportStoppingAtStep(int Step) {
        Thread1 job(progress, library.Library());
        // Set before Start, because the worker calls it. It runs on the worker inside the report
        // of the step, so the stop request is made before the job goes on from that step.
        progress.OnEvent = [&job, Step](const std::string& Event, int Steps) {
            if (Event == "Step" && Steps == Step) job.Terminate();
        };
        job.Start(library.DestinationFolder());
        job.Wait();
    }

    // One record of Name.bin: the id, then the name's length and bytes. NameRecord(1, "a.mp3") is
    // 4 + 4 + 5 = 13 bytes.
    std::string NameRecord(std::uint32_t Id, const std::string& FileName) { return Field(Id) + TextField(FileName); }

    // For exports that stopped or failed: the index is replaced as a whole or not at all, so all
    // five files must still hold the old text, and no temporary file may remain.
    void ExpectTheEarlierIndexAndNoLeftovers() {
        for (const auto& file : kIndexFiles) EXPECT_EQ(library.Read(file), "earlier export") << file;
        EXPECT_TRUE(library.OnlyTheRecordLeft());
    }

    TExportLibrary library;
    TRecordingProgress progress;
};

TEST_F(ExportJobTest, CompletedExportReportsEveryStepInOrder) {
    library.Export(progress);
    // Two phases share one progress bar. The index phase counts 4 steps although it makes five
    // files; the copy phase starts again at position 0 with one step per song. The label and step
    // of a song come before its copy, which is why a stop or failure in the copy follows a "Step".
    const std::vector<std::string> expected{"Max 4",
                                            "Position 0",
                                            "Label Creating Database Files",
                                            "Step",
                                            "Step",
                                            "Step",
                                            "Step",
                                            "Label Copying Files:",
                                            "Position 0",
                                            "Max 2",
                                            "Label Copying Files: a.mp3",
                                            "Step",
                                            "Label Copying Files: b.mp3",
                                            "Step",
                                            "Completed"};
    EXPECT_EQ(progress.Events(), expected);
    EXPECT_EQ(library.Read("a.mp3"), "first song");
    EXPECT_EQ(library.Read("b.mp3"), "second song");
    // The count, then the records in title order, the same order in which the songs were copied.
    EXPECT_EQ(library.Read("Name.bin"), Field(2) + NameRecord(1, "a.mp3") + NameRecord(2, "b.mp3"));
    EXPECT_TRUE(library.OnlyTheRecordLeft());
    // Each copy has its song's modification time.
    EXPECT_EQ(std::filesystem::last_write_time(library.Destination() / "b.mp3"),
              std::filesystem::last_write_time(std::filesystem::path(library.SongFolder()) / "b.mp3"));
}

// A stop at any check point leaves the index files of the earlier export, and
// puts in place the copies made before it.
struct TStopCase {
    const char* Name;
    // The number of "Step" events after which the stop is asked for, counted from 1 across both
    // phases.
    int Step;
    // Whether a.mp3 has reached the destination by then.
    bool FirstSongCopied;
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const TStopCase& Case, std::ostream* Out) { *Out << Case.Name; }

class StopAtACheckPoint : public ExportJobTest, public ::testing::WithParamInterface<TStopCase> {};

TEST_P(StopAtACheckPoint, LeavesTheEarlierIndexAndTheCopiesMadeSoFar) {
    ExportStoppingAtStep(GetParam().Step);
    ExpectTheEarlierIndexAndNoLeftovers();
    EXPECT_EQ(library.Exists("a.mp3"), GetParam().FirstSongCopied);
    if (GetParam().FirstSongCopied) {
        EXPECT_EQ(library.Read("a.mp3"), "first song");
    }
    // No case lets the second song through: even the last one stops at the step reported before
    // its copy.
    EXPECT_FALSE(library.Exists("b.mp3"));
    EXPECT_FALSE(progress.Ended());  // a stop is reported as neither completion nor failure
    // The step that asked for the stop is the last event, so the job reported nothing more after
    // it.
    EXPECT_EQ(progress.Events().back(), "Step");
}

// Steps 1 to 4 belong to the index phase, 5 and 6 to the songs. At step 5 a.mp3 is announced but
// not yet copied; at step 6 its copy is done and b.mp3 is announced, so only that case expects the
// first song.
INSTANTIATE_TEST_SUITE_P(Points, StopAtACheckPoint,
                         ::testing::Values(TStopCase{"AfterGenreBin", 1, false}, TStopCase{"AfterArtistBin", 2, false},
                                           TStopCase{"AfterAlbumBin", 3, false}, TStopCase{"AfterSongsBin", 4, false},
                                           TStopCase{"BeforeTheFirstCopy", 5, false},
                                           TStopCase{"BeforeTheSecondCopy", 6, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A song file that is a pipe holds the job inside its copy until the test
// has written the song's bytes.
class TPipeSong {
public:
    // The path must not exist yet, since mkfifo fails on an existing file. EXPECT is used because
    // the ASSERT macros return from the function, which a constructor does not allow.
    explicit TPipeSong(const std::string& Path) : FPath(Path) { EXPECT_EQ(::mkfifo(Path.c_str(), 0600), 0); }
    // Blocks until the job has opened the song for its copy.
    void WaitForReader() { FHandle = ::open(FPath.c_str(), O_WRONLY); }
    // Closing the only writing end gives the reader its end of file. Until then the copy keeps
    // waiting for more bytes, even after the content has been written.
    void Finish(const std::string& Content) {
        ASSERT_GE(FHandle, 0);
        ASSERT_EQ(::write(FHandle, Content.data(), Content.size()), static_cast<ssize_t>(Content.size()));
        ::close(FHandle);
        // Keeps the destructor from closing the descriptor a second time.
        FHandle = -1;
    }
    ~TPipeSong() {
        if (FHandle >= 0) ::close(FHandle);
    }

private:
    std::string FPath;
    int FHandle = -1;
};

// The pipe makes the timing certain: WaitForReader returns once the job has the song open, so
// Terminate falls inside the copy, and Finish then lets the copy end. The job completes the song
// it is on and stops before b.mp3.
TEST_F(ExportJobTest, StopDuringACopyPutsThatCopyInPlace) {
    library.Run("DELETE FROM Songs");
    // SetUp left a regular file here, and the pipe needs the path free.
    std::filesystem::remove(std::filesystem::path(library.SongFolder()) / "a.mp3");
    TPipeSong pipe(library.SongFolder() + "a.mp3");
    library.AddSong({1, 1, 1, 1, 1, 60, "A", "a.mp3", library.SongFolder()});
    library.AddSongWithFile(2, "B", "b.mp3", "second song");

    Thread1 job(progress, library.Library());
    job.Start(library.DestinationFolder());
    pipe.WaitForReader();
    job.Terminate();
    pipe.Finish("streamed song");
    // Joins the worker before the destination is read; the checks below would otherwise race with
    // it.
    job.Wait();

    EXPECT_EQ(library.Read("a.mp3"), "streamed song");
    ExpectTheEarlierIndexAndNoLeftovers();
    EXPECT_FALSE(library.Exists("b.mp3"));
    EXPECT_FALSE(progress.Ended());
}

// The pipe keeps the first export busy while two more starts are tried: one from another job
// object, one from the running job itself. Both must throw to the caller.
TEST_F(ExportJobTest, SecondExportIsRefusedWhileOneRuns) {
    library.Run("DELETE FROM Songs");
    std::filesystem::remove(std::filesystem::path(library.SongFolder()) / "a.mp3");
    TPipeSong pipe(library.SongFolder() + "a.mp3");
    library.AddSong({1, 1, 1, 1, 1, 60, "A", "a.mp3", library.SongFolder()});

    Thread1 first(progress, library.Library());
    first.Start(library.DestinationFolder());
    pipe.WaitForReader();
    EXPECT_TRUE(first.Running());
    TRecordingProgress second_progress;
    Thread1 second(second_progress, library.Library());
    EXPECT_THROW(second.Start(library.DestinationFolder()), EExportError);
    EXPECT_THROW(first.Start(library.DestinationFolder()), EExportError);
    pipe.Finish("song");
    first.Wait();
    EXPECT_FALSE(first.Running());
    // The refusal goes to the caller of Start alone; the second job's progress hears nothing of
    // it.
    EXPECT_TRUE(second_progress.Events().empty());

    // Once the first has ended, the same job object and another may run.
    library.Run("UPDATE Songs SET FileName = 'b.mp3'");
    // The row was moved to b.mp3 because a.mp3 is still a pipe: with no writer left, an ordinary
    // open for reading would block.
    WriteFile(std::filesystem::path(library.SongFolder()) / "b.mp3", "b");
    second.Start(library.DestinationFolder());
    second.Wait();
    EXPECT_EQ(second_progress.Events().back(), "Completed");
}

TEST_F(ExportJobTest, MissingSongFileEndsTheJobWithTheFailureReported) {
    library.AddSongWithFile(3, "C", "c.mp3", "third song");
    // Only the file goes; the row for b.mp3 stays, so the export meets the gap between two songs
    // that can be copied.
    std::filesystem::remove(std::filesystem::path(library.SongFolder()) / "b.mp3");
    library.Export(progress);

    const auto events = progress.Events();
    ASSERT_GE(events.size(), 2u);
    // Counted from the end: the failure is last, the step before it, and the label before that.
    // The song was announced and stepped before its file was opened.
    EXPECT_EQ(events[events.size() - 2], "Step");
    EXPECT_EQ(events[events.size() - 3], "Label Copying Files: b.mp3");
    EXPECT_EQ(progress.Failure(),
              "Cannot open the song file \"" + library.SongFolder() + "b.mp3\". No such file or directory");
    ExpectTheEarlierIndexAndNoLeftovers();
    // The copy made before the failure stays, and c.mp3, which comes after it, is never reached.
    EXPECT_EQ(library.Read("a.mp3"), "first song");
    EXPECT_FALSE(library.Exists("b.mp3"));
    EXPECT_FALSE(library.Exists("c.mp3"));
}

TEST_F(ExportJobTest, TwoSongsWithOneFileNameLeaveTheLaterCopy) {
    library.Run("DELETE FROM Songs");
    // A second source folder, so that two different files can carry the same name.
    TempDir other;
    WriteFile(std::filesystem::path(library.SongFolder()) / "same.mp3", "earlier");
    WriteFile(other / "same.mp3", "later");
    library.AddSong({1, 1, 1, 1, 1, 60, "A", "same.mp3", library.SongFolder()});
    library.AddSong({2, 1, 1, 1, 1, 60, "B", "same.mp3", other.Folder()});
    library.Export(progress);
    EXPECT_EQ(progress.Events().back(), "Completed");
    // Copies follow title order, A then B, so the file of B replaces that of A. Name.bin still
    // lists both songs, each under its own id.
    EXPECT_EQ(library.Read("same.mp3"), "later");
    EXPECT_EQ(library.Read("Name.bin"), Field(2) + NameRecord(1, "same.mp3") + NameRecord(2, "same.mp3"));
}

TEST_F(ExportJobTest, FileOfTheSameNameIsReplaced) {
    // Longer than the new content on purpose: writing "first song" over it without cutting the
    // rest would leave a tail of the old copy.
    WriteFile(library.Destination() / "a.mp3", "an older and much longer copy of the song");
    library.Export(progress);
    EXPECT_EQ(library.Read("a.mp3"), "first song");
}

// Here each song's source and its copy are the same path. Emptying the destination file before
// reading the source would lose the song.
TEST_F(ExportJobTest, LibraryFolderAsDestinationKeepsTheSongs) {
    TRecordingProgress progress_here;
    Thread1 job(progress_here, library.Library());
    job.Start(library.SongFolder());
    job.Wait();
    EXPECT_EQ(progress_here.Events().back(), "Completed");
    EXPECT_EQ(ReadFile(std::filesystem::path(library.SongFolder()) / "a.mp3"), "first song");
    EXPECT_EQ(ReadFile(std::filesystem::path(library.SongFolder()) / "b.mp3"), "second song");
}

TEST_F(ExportJobTest, AnyFolderReceivesTheFilesWithOrWithoutItsSlash) {
    const auto folder = library.Destination() / "Music";
    std::filesystem::create_directory(folder);
    Thread1 job(progress, library.Library());
    // The path has no slash at its end, unlike the folder the other tests pass, so joining it
    // directly to a file name would give "MusicName.bin" beside the folder.
    job.Start(folder.string());
    job.Wait();
    EXPECT_EQ(progress.Events().back(), "Completed");
    EXPECT_EQ(ReadFile(folder / "Name.bin"), Field(2) + NameRecord(1, "a.mp3") + NameRecord(2, "b.mp3"));
    EXPECT_EQ(ReadFile(folder / "b.mp3"), "second song");
}

// An empty destination is refused on the caller's thread: Start throws, no worker runs and no
// event is recorded.
TEST_F(ExportJobTest, EmptyDestinationIsRefusedBeforeTheJobStarts) {
    Thread1 job(progress, library.Library());
    EXPECT_THROW(job.Start(""), EExportError);
    EXPECT_FALSE(job.Running());
    EXPECT_TRUE(progress.Events().empty());
}

// Unlike an empty destination, a missing folder does not make Start throw. The job runs and
// reports it through Failed, so the message is read from the progress after Wait.
TEST_F(ExportJobTest, MissingDestinationFolderIsReported) {
    Thread1 job(progress, library.Library());
    job.Start(library.DestinationFolder() + "gone/");
    job.Wait();
    EXPECT_EQ(progress.Failure(), "The destination \"" + library.DestinationFolder() +
                                      "gone/\" cannot be written. No such file or directory.");
}

// Another program's export holds the folder: this one leaves it alone, the
// other's temporary files included.
TEST_F(ExportJobTest, ExportIntoAFolderThatAnotherExportHoldsIsRefused) {
    std::filesystem::create_directory(library.Destination() / kTemporaryFolderName);
    WriteFile(library.Destination() / kTemporaryFolderName / "1.tmp", "the other export's");
    const int folder = ::open(library.DestinationFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    // The lock is on the destination folder itself, not on the temporary folder inside it. A flock
    // lock belongs to the open file description, so this one holds off another open in the same
    // process just as one in another program would.
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    library.Export(progress);
    ::close(folder);
    EXPECT_EQ(progress.Failure(), "Another export is writing into \"" + library.DestinationFolder() +
                                      "\": wait until it has ended before starting this one.");
    // Leftover temporary files may be cleared only by an export that holds the folder, so this one
    // must survive the refusal.
    EXPECT_EQ(ReadFile(library.Destination() / kTemporaryFolderName / "1.tmp"), "the other export's");
    for (const auto& file : kIndexFiles) EXPECT_EQ(library.Read(file), "earlier export") << file;
}

// Names that would put a copy outside the destination, or over an index
// file, are refused before anything is written.
class RefusedFileName : public ExportJobTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedFileName, NothingIsWritten) {
    // The title C sorts after A and B, so a check made song by song would already have copied
    // a.mp3 when it met the bad name.
    library.AddSong({3, 1, 1, 1, 1, 60, "C", GetParam(), library.SongFolder()});
    library.Export(progress);
    ASSERT_TRUE(progress.Failure());
    // The message quotes the refused name. For the empty name this looks for two quotes side by
    // side.
    EXPECT_NE(progress.Failure()->find(std::string("\"") + GetParam() + "\""), std::string::npos);
    for (const auto& file : kIndexFiles) EXPECT_EQ(library.Read(file), "earlier export") << file;
    EXPECT_FALSE(library.Exists("a.mp3"));
}

// The list covers an empty name, the two dot entries, a way up, a subfolder, an absolute path and
// index files. "genre.BIN" shows that letter case makes no difference: on a FAT drive it is the
// same file as Genre.bin.
INSTANTIATE_TEST_SUITE_P(Names, RefusedFileName,
                         ::testing::Values("", ".", "..", "../escape.mp3", "sub/a.mp3", "/etc/passwd", "Name.bin",
                                           "genre.BIN", ".orvanta-export"));

// The library cannot be read: the earlier Genre.bin stays as it was, and the
// failure names the database and the file it kept from being written.
TEST(ExportJobLibraryTest, UnreadableLibraryLeavesTheEarlierIndex) {
    // Two ways to have no library: the folder is there without a database file, or the folder is
    // missing as well.
    for (const bool folder_exists : {true, false}) {
        TempDir program;
        const std::string library = (folder_exists ? program.Folder() : program.Folder() + "missing/") + "Database.db";
        TempDir destination;
        WriteFile(destination / "Genre.bin", "earlier export");
        TRecordingProgress progress;
        Thread1 job(progress, TLibraryLocation::AtPath(library));
        job.Start(destination.Folder());
        job.Wait();
        EXPECT_EQ(ReadFile(destination / "Genre.bin"), "earlier export") << folder_exists;
        EXPECT_FALSE(std::filesystem::exists(destination / "Artist.bin"));
        // Stricter than OnlyTheRecordLeft: the temporary folder itself must be gone, or never
        // made.
        EXPECT_FALSE(std::filesystem::exists(destination / kTemporaryFolderName));
        ASSERT_TRUE(progress.Failure());
        EXPECT_NE(progress.Failure()->find(library), std::string::npos) << *progress.Failure();
        EXPECT_NE(progress.Failure()->find(destination.Folder() + "Genre.bin"), std::string::npos);
    }
}

TEST(ExportJobLibraryTest, DestroyingARunningJobStopsAndWaitsForIt) {
    TExportLibrary library;
    // Fifty songs give the worker up to 4 + 50 = 54 steps, so the end of the scope below will
    // usually find it still at work.
    for (int i = 0; i < 50; ++i) library.AddSongWithFile(i + 1, "S", std::to_string(i) + ".mp3", "x");
    TRecordingProgress progress;
    {
        Thread1 job(progress, library.Library());
        // No Wait here: leaving the scope runs the destructor, which has to stop the worker before
        // progress and library go away.
        job.Start(library.DestinationFolder());
    }
    // The worker has ended with the object: it either completed in time or
    // stopped at a check point, never failed.
    const auto events = progress.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(progress.Failure(), std::nullopt);
}

TEST(ExportJobLibraryTest, JobMayBeReleasedFromItsOwnReport) {
    TExportLibrary library;
    TRecordingProgress progress;
    auto job = std::make_unique<Thread1>(progress, library.Library());
    std::promise<void> started;
    std::promise<void> released;
    auto started_future = started.get_future().share();
    // The callback lives in progress, not in the job, so it can go on running after it has
    // destroyed the job. It takes a shared_future because std::function needs a callable that can
    // be copied, which std::future is not.
    progress.OnEvent = [&job, &released, started_future](const std::string& Event, int) {
        started_future.wait();  // Start has returned before the job is released
        if (Event != "Completed") return;
        // The destructor runs on the worker thread itself, inside the Completed report, so it must
        // not wait for that thread to end.
        job.reset();
        released.set_value();
    };
    job->Start(library.DestinationFolder());
    // Lets the worker past its first report. Without this, it could destroy the job while Start
    // was still running on it.
    started.set_value();
    // Holds the test until the job is destroyed; job and the promises are locals that the worker's
    // callback uses by reference.
    released.get_future().wait();
    EXPECT_EQ(progress.Events().back(), "Completed");
}

}  // namespace

}  // namespace orvanta
