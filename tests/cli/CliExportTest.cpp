// export: the same five files as the core job writes, the progress as lines or
// as a bar, Ctrl-C as the job's stop request, and the failures reported.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include <gtest/gtest.h>

#include "CliLibrary.h"
#include "device_export/CreateDB.h"
#include "support/AudioFixtures.h"
#include "support/Id3Fixtures.h"
#include "support/Mp3Maker.h"

namespace orvanta {

namespace {

// The index files the job writes next to the songs. The tests compare them byte for byte with a
// second export, or check that they are absent.
const char* const kDeviceFiles[] = {"Genre.bin", "Artist.bin", "Album.bin", "Songs.bin", "Name.bin"};

// Ignores the steps and remembers only that the job reached its end. A failed job leaves the flag
// false, which the caller's assertion then reports.
class TEndProgress : public TExportProgress {
public:
    void SetLabelText(const std::string&) override {}
    void StepIt() override {}
    void SetPosition(int) override {}
    void SetMax(int) override {}
    void Completed() override { completed = true; }
    void Failed(const std::string&) override {}
    // Atomic because the job sets it while it runs and the test reads it from its own thread.
    std::atomic<bool> completed{false};
};

// The core job run in this process on the sandbox's library.
void ExportInProcess(const TCliSandbox& sandbox, const std::filesystem::path& destination) {
    // Declared before the job and so destroyed after it; the job reports to this object for as
    // long as it runs.
    TEndProgress progress;
    Thread1 job(progress, TLibraryLocation::AtPath(sandbox.DatabasePath().string()));
    job.Start(destination.string() + "/");
    // The flag means nothing until the job has ended, so the wait has to come before the check.
    job.Wait();
    ASSERT_TRUE(progress.completed);
}

// The rows go in as Zebra, Apple, Mango, while the export runs by title: Apple, Mango, Zebra. That
// makes the order visible in the output. Two songs share album, artist and genre, and one lies in
// a deeper folder. The last argument is the content of the song file; it need not be audio, as the
// export copies .mp3 files as they are.
void FillLibrary(const TCliSandbox& sandbox) {
    CreateLibrary(sandbox);
    AddSongRow(sandbox, "Zebra", "Stripes", "Abba", "Pop", "zebra.mp3", "music", "zzzz");
    AddSongRow(sandbox, "Apple", "Fruit", "Zappa", "Rock", "apple.mp3", "music", "aaaaaa");
    AddSongRow(sandbox, "Mango", "Fruit", "Zappa", "Rock", "mango.mp3", "music/more", "mm");
}

TEST(CliExport, WritesTheFilesTheJobWritesAndReportsEachStep) {
    TCliSandbox sandbox;
    FillLibrary(sandbox);
    // Both folders are made up front, since an export into a missing folder fails.
    const auto viaCli = sandbox.Folder("player");
    const auto viaCore = sandbox.Folder("reference");

    const TCliResult result = sandbox.Run({"export", "player"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    // Runs on the library the program has just exported, so both sets of files come from the same
    // rows and must be identical.
    ExportInProcess(sandbox, viaCore);
    for (const char* file : kDeviceFiles) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ReadFile(viaCli / file), ReadFile(viaCore / file));
    }
    EXPECT_EQ(ReadFile(viaCli / "apple.mp3"), "aaaaaa");
    // The song comes from music/more but lands directly in the player's folder: the subfolders are
    // not carried over.
    EXPECT_EQ(ReadFile(viaCli / "mango.mp3"), "mm");

    // Not a terminal: one line per step, songs in the job's order (by title).
    EXPECT_EQ(result.Out,
              "Creating Database Files (1/4)\n"
              "Creating Database Files (2/4)\n"
              "Creating Database Files (3/4)\n"
              "Creating Database Files (4/4)\n"
              "Copying Files: apple.mp3 (1/3)\n"
              "Copying Files: mango.mp3 (2/3)\n"
              "Copying Files: zebra.mp3 (3/3)\n"
              "Export complete: " +
                  viaCli.string() + "\n");
    EXPECT_EQ(result.Err, "");
}

TEST(CliExport, ImportedSongsGoToThePlayerAsTheJobWritesThem) {
    TCliSandbox sandbox;
    const auto music = sandbox.Folder("music");
    // The two songs lack different fields: B side has no album, A side has no artist, genre or
    // track. The index files are thus compared with names absent as well as present.
    Mp3Recipe recipe;
    recipe.Before = Id3v2Tag(3, {TextFrame(3, "TIT2", "B side"), TextFrame(3, "TPE1", "Abba"),
                                 TextFrame(3, "TCON", "(17)"), TextFrame(3, "TRCK", "2")});
    WriteMp3(music / "b.mp3", recipe);
    // Replaces the whole tag, so nothing of the first song's texts is left in the second.
    recipe.Before = Id3v2Tag(3, {TextFrame(3, "TIT2", "A side"), TextFrame(3, "TALB", "Gold")});
    WriteMp3(music / "a.mp3", recipe);
    ASSERT_EQ(sandbox.Run({"add-folder", "music"}).ExitCode, 0);

    const auto viaCli = sandbox.Folder("player");
    const auto viaCore = sandbox.Folder("reference");
    const TCliResult result = sandbox.Run({"export", "player"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    ExportInProcess(sandbox, viaCore);
    for (const char* file : kDeviceFiles) EXPECT_EQ(ReadFile(viaCli / file), ReadFile(viaCore / file)) << file;
    // An MP3 file reaches the player byte for byte, its tag included.
    EXPECT_EQ(ReadFile(viaCli / "a.mp3"), ReadFile(music / "a.mp3"));
    EXPECT_EQ(ReadFile(viaCli / "b.mp3"), ReadFile(music / "b.mp3"));
}

TEST(CliExport, DrawsABarOnATerminal) {
    TCliSandbox sandbox;
    FillLibrary(sandbox);
    sandbox.Folder("player");
    // With a terminal as output the program redraws one line instead of printing a line per step.
    const TCliResult result = sandbox.Run({"export", "player"}, {.Terminal = true});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    // The carriage return takes the cursor back to the start of the line, so each drawing covers
    // the one before.
    EXPECT_NE(result.Out.find("\rCreating Database Files ["), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find("\rCopying Files: zebra.mp3 [##############################] 3/3"), std::string::npos)
        << result.Out;
    // The counted step lines belong to the other form of output and must not be mixed into the
    // bar.
    EXPECT_EQ(result.Out.find("(1/4)"), std::string::npos);
    // The bar's line is ended before the closing message.
    EXPECT_NE(result.Out.find("\n"), std::string::npos);
    EXPECT_NE(result.Out.find("Export complete"), std::string::npos);
}

TEST(CliExport, EmptyLibraryGivesFiveFilesOfFourBytes) {
    TCliSandbox sandbox;
    const auto player = sandbox.Folder("player");
    // No Database.db yet: the program creates it, as the desktop program does.
    const TCliResult result = sandbox.Run({"export", player.string()});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_TRUE(std::filesystem::exists(sandbox.DatabasePath()));
    // Built from a count and a character, because a string literal would end at its first zero
    // byte. Each index file of an empty library is four zero bytes.
    for (const char* file : kDeviceFiles) EXPECT_EQ(ReadFile(player / file), std::string(4, '\0')) << file;
}

TEST(CliExport, MissingSongFileFailsNamingTheFile) {
    TCliSandbox sandbox;
    FillLibrary(sandbox);
    // Mango is the second of three by title, so there is one song before the failure and one after
    // it to look at.
    std::filesystem::remove(sandbox.Dir() / "music/more/mango.mp3");
    const auto player = sandbox.Folder("player");
    const TCliResult result = sandbox.Run({"export", "player"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Err.find("mango.mp3"), std::string::npos) << result.Err;
    EXPECT_EQ(result.Out.find("Export complete"), std::string::npos);
    // The songs before it were copied.
    EXPECT_TRUE(std::filesystem::exists(player / "apple.mp3"));
    // The job ends at the first file it cannot open; later songs are not tried.
    EXPECT_FALSE(std::filesystem::exists(player / "zebra.mp3"));
}

TEST(CliExport, DestinationThatIsNoWritableFolderFails) {
    TCliSandbox sandbox;
    FillLibrary(sandbox);
    WriteFile(sandbox.Dir() / "not-a-folder", "x");
    const auto readOnly = sandbox.Folder("read-only");
    // Readable and enterable but without write permission, so the folder is found and only the
    // writing fails.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::vector<std::string> destinations = {"not-a-folder", "missing/folder"};
    // The superuser writes into a read-only folder all the same.
    if (geteuid() != 0) destinations.push_back("read-only");
    for (const auto& destination : destinations) {
        SCOPED_TRACE(destination);
        const TCliResult result = sandbox.Run({"export", destination});
        EXPECT_EQ(result.ExitCode, 1);
        // The message repeats the destination, so the user can tell which folder was meant.
        EXPECT_NE(result.Err.find(destination), std::string::npos) << result.Err;
        EXPECT_EQ(result.Out.find("Export complete"), std::string::npos);
    }
}

TEST(CliExport, InterruptStopsAfterTheCopyUnderWay) {
    TCliSandbox sandbox;
    FillLibrary(sandbox);
    // A named pipe as the first song: its copy waits until the test writes it.
    const auto pipe = sandbox.Dir() / "music/apple.mp3";
    // mkfifo fails on a name that exists, so the ordinary song file has to go first.
    std::filesystem::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const auto player = sandbox.Folder("player");

    // Started without waiting for its end, unlike Run, because the test has to act while the
    // export is under way.
    TCliProcess process(sandbox.Program(), {"export", "player"}, sandbox.Dir().Path());
    // Once this line is out the job has reached the first song, and the copy hangs on the pipe.
    // The signal therefore arrives during a copy and not before it.
    ASSERT_TRUE(process.WaitForOutput("Copying Files: apple.mp3 (1/3)\n"));
    process.Signal(SIGINT);
    // The program has passed the request on to the job before the copy can end.
    ASSERT_TRUE(process.WaitForOutput("Stopping at the next check point"));
    {
        // Opening a pipe for writing blocks until someone opens it for reading, which brings the
        // test and the copy together.
        const int writer = open(pipe.c_str(), O_WRONLY);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(write(writer, "piped", 5), 5);
        // Closing is what ends the copy: the reader sees the end of the file only when no writer
        // is left. It has to happen before Finish, or both sides would wait for each other.
        close(writer);
    }
    const TCliResult result = process.Finish();

    // A stopped export counts as not done, so scripts see a failure.
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Err.find("stopped"), std::string::npos) << result.Err;
    // The copy under way is put in place; no index file is, as the player
    // had none before.
    EXPECT_EQ(ReadFile(player / "apple.mp3"), "piped");
    // The request takes effect between two songs, so the second copy never starts.
    EXPECT_FALSE(std::filesystem::exists(player / "mango.mp3"));
    for (const char* file : kDeviceFiles) EXPECT_FALSE(std::filesystem::exists(player / file)) << file;
}

TEST(CliExport, ChangedOnlyCopiesNewAndChangedSongsAndWritesTheWholeIndex) {
    TCliSandbox sandbox;
    FillLibrary(sandbox);
    const auto player = sandbox.Folder("player");
    ASSERT_EQ(sandbox.Run({"export", "player"}).ExitCode, 0);
    // The new text is 14 bytes against 2 before, so the file differs in size and not only in its
    // time.
    WriteFile(sandbox.Dir() / "music/more/mango.mp3", "a longer mango");

    const TCliResult result = sandbox.Run({"export", "--changed-only", "player"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    // The counts on each line already include that line's song: after Apple 0 copied and 1
    // skipped, after Mango 1 and 1, after Zebra 1 and 2. The closing line repeats the last pair.
    EXPECT_EQ(result.Out,
              "Creating Database Files (1/4)\n"
              "Creating Database Files (2/4)\n"
              "Creating Database Files (3/4)\n"
              "Creating Database Files (4/4)\n"
              "Skipping Unchanged File: apple.mp3 (copied 0, skipped 1) (1/3)\n"
              "Copying Files: mango.mp3 (copied 1, skipped 1) (2/3)\n"
              "Skipping Unchanged File: zebra.mp3 (copied 1, skipped 2) (3/3)\n"
              "New or changed songs copied: 1; unchanged songs left as they were: 2.\n"
              "Export complete: " +
                  player.string() + "\n");
    EXPECT_EQ(ReadFile(player / "mango.mp3"), "a longer mango");
    const auto reference = sandbox.Folder("reference");
    ExportInProcess(sandbox, reference);
    // The index must match a full export: songs that were skipped still belong in it.
    for (const char* file : kDeviceFiles) EXPECT_EQ(ReadFile(player / file), ReadFile(reference / file)) << file;
}

}  // namespace

}  // namespace orvanta

namespace orvanta {

namespace {

// The quality of converted songs: given, kept in the library for the exports
// to come (a plan keeps nothing), and followed by the plan's estimate.
TEST(CliExportQuality, TheQualityGivenIsKeptAndThePlanFollowsIt) {
    TCliSandbox sandbox;
    const auto music = sandbox.Folder("music");
    // A FLAC file has to be converted for the player, so the chosen quality affects its size. An
    // MP3 would be copied and show nothing.
    ASSERT_TRUE(MakeTone(music / "tone.flac", {.Seconds = 2, .Tags = {}, .Options = {}}));
    ASSERT_EQ(sandbox.Run({"add-folder", "music"}).ExitCode, 0);
    const auto player = sandbox.Folder("player");
    // Runs a plan with the given options and returns only its conversion line. If that line is
    // missing the whole output comes back, so the failed comparison shows what was printed
    // instead.
    const auto convert_line = [&](std::vector<std::string> Arguments) {
        Arguments.insert(Arguments.begin(), {"export", "--plan"});
        Arguments.push_back("player");
        const std::string out = sandbox.Run(Arguments).Out;
        const std::size_t start = out.find("To convert: ");
        return start == std::string::npos ? out : out.substr(start, out.find('\n', start) - start);
    };
    // Two seconds at 190, 320 and 128 kbit/s, with room for the tag.
    EXPECT_EQ(convert_line({}), "To convert: 1 song, about 52 KB");
    // At 320 kbit/s two seconds take 320 * 2 / 8 = 80 KB, and 4 KB more make 84. In the same way
    // 128 gives 32 + 4 = 36, and 190 gives 47.5 + 4, shown as 52.
    EXPECT_EQ(convert_line({"--quality", "320"}), "To convert: 1 song, about 84 KB");
    // Back at 52 KB: the 320 given to the plan before was used once and not stored.
    EXPECT_EQ(convert_line({}), "To convert: 1 song, about 52 KB");

    // A real export this time, so its quality becomes the one that later runs use without the
    // option.
    const TCliResult exported = sandbox.Run({"export", "--quality", "128", "player"});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Err;
    // The record kept on the player notes the bit rate as a field of its own between tabs.
    EXPECT_NE(ReadFile(player / ".orvanta-export" / "Record").find("\t128\t"), std::string::npos);
    EXPECT_EQ(convert_line({}), "To convert: 1 song, about 36 KB");

    // Refused as a wrong command line, with exit code 2, before any export.
    for (const char* quality : {"V10", "160", "v", ""}) {
        const TCliResult refused = sandbox.Run({"export", "--quality", quality, "player"});
        EXPECT_EQ(refused.ExitCode, 2) << quality;
    }
    // Still the estimate for 128: a refused value does not replace the one that was kept.
    EXPECT_EQ(convert_line({}), "To convert: 1 song, about 36 KB");
}

}  // namespace

}  // namespace orvanta
