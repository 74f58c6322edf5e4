// Every command that prints a file name, a tag text or a library name prints
// it through the one escape rule: a name with a line break in it cannot
// forge a line of the output (a summary, say) on either stream.

#include <gtest/gtest.h>

#include <sstream>

#include "CliLibrary.h"
#include "support/Id3Fixtures.h"
#include "support/Mp3Maker.h"

namespace orvanta {

namespace {

// Names and texts whose second line would read as a line of the program's.
const std::string kSong = "song\nFORGED.mp3";
// The .mp3 ending matters for the folder import, which would otherwise skip the file and never
// report a failure that names it.
const std::string kNotMp3 = "notes\nFORGED.mp3";

// Each of the four texts carries a line break, so the title, artist, album and genre lists all
// have something to escape. A caller passes another title when the file has to differ from its
// row.
void WriteSong(const std::filesystem::path& Path, const std::string& Title = "Title\nFORGED") {
    Mp3Recipe recipe;
    recipe.SampleRate = 48000;
    recipe.Frames = 2500;
    recipe.Before = Id3v2Tag(3, {TextFrame(3, "TIT2", Title), TextFrame(3, "TPE1", "Artist\nFORGED"),
                                 TextFrame(3, "TALB", "Album\nFORGED"), TextFrame(3, "TCON", "Genre\nFORGED")});
    WriteMp3(Path, recipe);
}

// Has the signature of Prepare, so the table can name it directly. The assertion returns from this
// helper only; the test itself runs on and then fails on its own checks as well.
void AddSong(const TCliSandbox& Sandbox) {
    WriteSong(Sandbox.Dir() / kSong);
    ASSERT_EQ(Sandbox.Run({"add", kSong}).ExitCode, 0);
}

// One command line with the state it needs. Name ends up in the test name and must be unique;
// Prepare may be null when an empty sandbox will do.
struct TEscapeCase {
    const char* Name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get what
    // they need from the sandbox.
    void (*Prepare)(const TCliSandbox& Sandbox);
    std::vector<std::string> Words;
    const char* Shows;  // a text of the output that shows the case reached its line
    // Permission bits do not hold back the superuser, so a case with a locked folder has to run
    // the program as another user.
    bool AsNobody = false;
};

const TEscapeCase kEscapeCases[] = {
    {"Added", [](const TCliSandbox& s) { WriteSong(s.Dir() / kSong); }, {"add", kSong}, "Added "},
    {"AddFailed", [](const TCliSandbox& s) { WriteFile(s.Dir() / kNotMp3, "text\n"); }, {"add", kNotMp3}, "MPEG"},
    {"Skipped", AddSong, {"add", "--skip-known", kSong}, "Skipped "},
    {"AddFolderFailed",
     [](const TCliSandbox& s) { WriteFile(s.Folder("music") / kNotMp3, "text\n"); },
     {"add-folder", "music"},
     "could not be imported"},
    {"AddFolderUnreadable",
     [](const TCliSandbox& s) {
         // The library has to exist before its permissions can be opened up for the other user.
         CreateLibrary(s);
         // SQLite keeps its journal beside the database, so the folder needs to be writable as
         // well as the file.
         std::filesystem::permissions(s.Dir().Path(), std::filesystem::perms::all);
         std::filesystem::permissions(s.DatabasePath(), std::filesystem::perms::all);
         std::filesystem::permissions(s.Folder("music/locked\nFORGED"), std::filesystem::perms::none);
     },
     {"add-folder", "--recursive", "music"},
     "Cannot list the folder",
     true},
    {"AddFolderMissing", nullptr, {"add-folder", "missing\nFORGED"}, "Cannot list the folder"},
    {"Removed", AddSong, {"remove", kSong}, "Removed "},
    {"NotInTheLibrary", nullptr, {"remove", kSong}, "Not in the library"},
    {"RemovedMissing",
     [](const TCliSandbox& s) {
         AddSong(s);
         // Deleted only after the import: the row stays and now points at nothing.
         std::filesystem::remove(s.Dir() / kSong);
     },
     {"remove-missing"},
     "Removed "},
    {"Saved", [](const TCliSandbox& s) { WriteSong(s.Dir() / kSong); }, {"set-tags", kSong, "--album", "X"}, "Saved "},
    {"SaveFailed",
     [](const TCliSandbox& s) { WriteFile(s.Dir() / kNotMp3, "text\n"); },
     {"set-tags", kNotMp3, "--album", "X"},
     "not an MP3 file"},
    {"Updated",
     [](const TCliSandbox& s) {
         AddSong(s);
         // The row holds "Title\nFORGED" and the file now says "New", so the report of the change
         // has to print the old title with its break.
         WriteSong(s.Dir() / kSong, "New");
     },
     {"update"},
     "Updated "},
    {"UpdateMissing",
     [](const TCliSandbox& s) {
         AddSong(s);
         std::filesystem::remove(s.Dir() / kSong);
     },
     {"update"},
     "Missing "},
    {"UpdateFailed",
     [](const TCliSandbox& s) {
         AddSong(s);
         // The song is known to the library but its file no longer holds audio, so reading it
         // again fails.
         WriteFile(s.Dir() / kSong, "text\n");
     },
     {"update"},
     "MPEG"},
    {"ExportSteps",
     [](const TCliSandbox& s) {
         AddSong(s);
         s.Folder("player");
     },
     {"export", "player"},
     "Copying Files: "},
    {"ExportFailed",
     [](const TCliSandbox& s) {
         AddSong(s);
         std::filesystem::remove(s.Dir() / kSong);
         s.Folder("player");
     },
     {"export", "player"},
     "Cannot open the song file"},
    {"Songs", AddSong, {"songs"}, "Title"},
    {"Genres", AddSong, {"genres"}, "Genre"},
    {"Artists", AddSong, {"artists"}, "Artist"},
    {"Albums", AddSong, {"albums"}, "Album"},
    {"Tags", [](const TCliSandbox& s) { WriteSong(s.Dir() / kSong); }, {"tags", kSong}, "Title: "},
    {"TagsFailed", nullptr, {"tags", kSong}, "Cannot open file"},
    {"LengthFailed", [](const TCliSandbox& s) { WriteFile(s.Dir() / kNotMp3, "text\n"); }, {"length", kNotMp3}, "MPEG"},
};

class CliEscape : public ::testing::TestWithParam<TEscapeCase> {};

TEST_P(CliEscape, NoNameOrTextBreaksALine) {
    const TEscapeCase& given = GetParam();
    TCliSandbox sandbox;
    if (given.Prepare) given.Prepare(sandbox);
    const TCliResult result = sandbox.Run(given.Words, {.AsNobody = given.AsNobody});
    // Joined so that a case need not say which stream its line goes to.
    const std::string both = result.Out + result.Err;
    EXPECT_NE(both.find(given.Shows), std::string::npos) << both;
    // The literal is a backslash and an "n" before FORGED, the escaped form. Together with the
    // check above it keeps a case from passing merely because the name was never printed.
    EXPECT_NE(both.find("\\nFORGED"), std::string::npos) << both;
    // The streams are split separately. In the joined text an output without a final line break
    // would run into the first line of the errors and hide a forged start there.
    for (const std::string* stream : {&result.Out, &result.Err}) {
        std::istringstream lines(*stream);
        for (std::string line; std::getline(lines, line);) EXPECT_FALSE(line.starts_with("FORGED")) << both;
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, CliEscape, ::testing::ValuesIn(kEscapeCases),
                         [](const auto& item) { return std::string(item.param.Name); });

}  // namespace

}  // namespace orvanta
