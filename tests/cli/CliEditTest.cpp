// set-tags, update: tags written from the terminal, texts the player cannot
// show refused before anything is written, and changed files read again.

#include <gtest/gtest.h>

#include "CliLibrary.h"
#include "support/Id3Fixtures.h"
#include "support/Mp3Maker.h"

namespace orvanta {

namespace {

// The length follows from the frame count: an MPEG-1 Layer III frame holds 1152 samples, so 2500
// frames at 48000 Hz last 2500 * 1152 / 48000 = 60 seconds, which the song list prints as 1:00.
// The artist stays Abba in each song, so the tests can see that a tag write leaves the other
// fields alone.
void WriteSong(const std::filesystem::path& Path, const std::string& Title, int Frames = 2500) {
    Mp3Recipe recipe;
    recipe.SampleRate = 48000;
    recipe.Frames = Frames;
    recipe.Before = Id3v2Tag(3, {TextFrame(3, "TIT2", Title), TextFrame(3, "TPE1", "Abba")});
    WriteMp3(Path, recipe);
}

TEST(CliSetTags, WritesTheFilesAndTheirRows) {
    TCliSandbox sandbox;
    WriteSong(sandbox.Dir() / "a.mp3", "First");
    WriteSong(sandbox.Dir() / "b.mp3", "Second");
    ASSERT_EQ(sandbox.Run({"add", "a.mp3", "b.mp3"}).ExitCode, 0);

    // A title beyond Latin-1 stays in the file as typed; the row takes its
    // Latin letters.
    const TCliResult cyrillic = sandbox.Run({"set-tags", "b.mp3", "--title", "Пётр"});
    EXPECT_EQ(cyrillic.ExitCode, 0) << cyrillic.Err;
    // The bytes C3 AB are "ë" in UTF-8. The first line is the text as the library takes it, the
    // second the text as the file's tag holds it.
    EXPECT_NE(sandbox.Run({"tags", "b.mp3"}).Out.find("Title: P\xC3\xABtr\nTitle (tag): Пётр\n"), std::string::npos);
    EXPECT_EQ(sandbox.Run({"songs"}).Out, "First\t\t\tAbba\t\t1:00\nP\xC3\xABtr\t\t\tAbba\t\t1:00\n");
    // The plain title is put back because the song list checked further down expects "Second".
    ASSERT_EQ(sandbox.Run({"set-tags", "b.mp3", "--title", "Second"}).ExitCode, 0);

    // One of the three names has no file. The other two must still be written, so the exit code is
    // 1 while both rows carry the new album and genre.
    const TCliResult saved =
        sandbox.Run({"set-tags", "a.mp3", "b.mp3", "missing.mp3", "--album", "Caf\xC3\xA9", "--genre", "Pop"});
    EXPECT_EQ(saved.ExitCode, 1);
    EXPECT_NE(saved.Out.find("/a.mp3\n"), std::string::npos) << saved.Out;
    EXPECT_NE(saved.Err.find("missing.mp3"), std::string::npos) << saved.Err;
    EXPECT_NE(saved.Err.find("1 of 3 files could not be saved."), std::string::npos) << saved.Err;
    EXPECT_EQ(sandbox.Run({"songs"}).Out,
              "First\t\tCaf\xC3\xA9\tAbba\tPop\t1:00\n"
              "Second\t\tCaf\xC3\xA9\tAbba\tPop\t1:00\n");
    EXPECT_NE(sandbox.Run({"tags", "b.mp3"}).Out.find("Album: Caf\xC3\xA9\n"), std::string::npos);
    // Exit code 2 marks a command line that is refused as such; 1 is for files that failed.
    EXPECT_EQ(sandbox.Run({"set-tags", "a.mp3"}).ExitCode, 2);  // nothing to write
}

struct TNotMp3Case {
    const char* Name;
    const char* FileName;
    // Held as std::string because the random bytes may contain zeros, which would cut a C string
    // short in the comparison after the run.
    std::string Bytes;
};

// Files without an MPEG audio frame: a text, an empty file, random bytes.
const TNotMp3Case kNotMp3Cases[] = {
    {"Text", "notes.txt", "Shopping: milk, bread\n"},
    {"Empty", "empty.mp3", ""},
    {"RandomBytes", "noise.mp3", AudioBytes(100000, 7)},
};

class CliSetTagsNotMp3 : public ::testing::TestWithParam<TNotMp3Case> {};

// Refused as the import refuses it, and nothing is written into it.
TEST_P(CliSetTagsNotMp3, IsRefusedBeforeAnythingIsWritten) {
    TCliSandbox sandbox;
    const auto path = sandbox.Dir() / GetParam().FileName;
    WriteFile(path, GetParam().Bytes);
    const TCliResult result = sandbox.Run({"set-tags", GetParam().FileName, "--title", "X"});
    EXPECT_EQ(result.ExitCode, 1);
    // The program prints paths with links resolved, so the expected message has to start from the
    // canonical folder.
    const std::string home = std::filesystem::canonical(sandbox.Dir().Path()).string();
    EXPECT_EQ(result.Err,
              "\"" + home + "/" + GetParam().FileName + "\" is not an MP3 file.\n1 of 1 file could not be saved.\n");
    // Compares the whole content, so even a tag put in front of unreadable bytes would show up
    // here.
    EXPECT_EQ(ReadFile(path), GetParam().Bytes);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CliSetTagsNotMp3, ::testing::ValuesIn(kNotMp3Cases),
                         [](const auto& item) { return std::string(item.param.Name); });

// A song of the library whose file was damaged since is refused the same way.
TEST(CliSetTags, DamagedSongOfTheLibraryIsRefused) {
    TCliSandbox sandbox;
    WriteSong(sandbox.Dir() / "a.mp3", "First");
    ASSERT_EQ(sandbox.Run({"add", "a.mp3"}).ExitCode, 0);
    const std::string damaged(4096, '\0');
    WriteFile(sandbox.Dir() / "a.mp3", damaged);
    const TCliResult result = sandbox.Run({"set-tags", "a.mp3", "--title", "X"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Err.find("/a.mp3\" is not an MP3 file.\n"), std::string::npos) << result.Err;
    EXPECT_EQ(ReadFile(sandbox.Dir() / "a.mp3"), damaged);
    // The row still says "First": a refused write changes neither the file nor the library.
    EXPECT_EQ(sandbox.Run({"songs"}).Out, "First\t\t\tAbba\t\t1:00\n");
}

TEST(CliUpdate, PrintsWhatChangedAndWhatIsGone) {
    TCliSandbox sandbox;
    WriteSong(sandbox.Dir() / "a.mp3", "Old");
    WriteSong(sandbox.Dir() / "b.mp3", "Gone");
    ASSERT_EQ(sandbox.Run({"add", "a.mp3", "b.mp3"}).ExitCode, 0);
    // Half the frames give 1250 * 1152 / 48000 = 30 seconds, so title and length both differ from
    // the stored row.
    WriteSong(sandbox.Dir() / "a.mp3", "New", 1250);
    std::filesystem::remove(sandbox.Dir() / "b.mp3");
    const TCliResult update = sandbox.Run({"update"});
    // A missing file is reported but is no failure, hence exit code 0.
    EXPECT_EQ(update.ExitCode, 0) << update.Err;
    const std::string home = std::filesystem::canonical(sandbox.Dir().Path()).string();
    // The missing song is left out of the checked count: two rows, one file read again, one gone.
    EXPECT_EQ(update.Out, "Updated " + home + "/a.mp3: title \"Old\" -> \"New\", length 1:00 -> 0:30\n" + "Missing " +
                              home + "/b.mp3\n" + "Checked 1 song: 1 updated, 1 missing, 0 failed.\n" +
                              "orvanta-cli remove-missing takes the missing songs out of the library.\n");
}

}  // namespace

}  // namespace orvanta
