// add, add-folder: real MP3 files imported through the program, rows as the
// import stores them, and failed files reported without stopping the others.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CliLibrary.h"
#include "database/sqlite3dll.h"
#include "support/AudioFixtures.h"
#include "support/Id3Fixtures.h"
#include "support/Mp3Maker.h"

namespace orvanta {

namespace {

// 60 seconds of audio behind Tag.
void WriteSong(const std::filesystem::path& path, const std::string& tag = {}) {
    Mp3Recipe recipe;
    // One frame holds 1152 samples, so 2500 * 1152 / 48000 gives the 60 seconds that the song list
    // shows as 1:00.
    recipe.SampleRate = 48000;
    recipe.Frames = 2500;
    // With the default empty tag the file starts straight with audio, and the import has to fall
    // back on the file name for a title.
    recipe.Before = tag;
    WriteMp3(path, recipe);
}

// The genre is written as an ID3 number in brackets, which the import turns into "Rock". The track
// keeps its "3/12" form all the way to the song list.
std::string FullTag(const std::string& title) {
    return Id3v2Tag(3, {TextFrame(3, "TIT2", title), TextFrame(3, "TPE1", "Abba"), TextFrame(3, "TALB", "Gold"),
                        TextFrame(3, "TCON", "(17)"), TextFrame(3, "TRCK", "3/12")});
}

// Name, FileName and Directory of every song, by id.
std::string StoredFiles(const TCliSandbox& sandbox) {
    // Reads the database directly and not through the program, whose output is converted to UTF-8
    // and would hide how the texts are stored.
    TSqliteDatabase database(sandbox.DatabasePath().string());
    std::string rows;
    for (auto songs = database.OpenQuery("SELECT Name, FileName, Directory FROM Songs ORDER BY id"); !songs->AtEnd();
         songs->NextRow()) {
        rows += songs->ColumnText(0) + "|" + songs->ColumnText(1) + "|" + songs->ColumnText(2) + "\n";
    }
    return rows;
}

TEST(CliAdd, AddsEachFileAndGoesOnAfterAFailure) {
    TCliSandbox sandbox;
    // The program runs in the sandbox, whose path it sees with links resolved.
    const std::string home = std::filesystem::canonical(sandbox.Dir().Path()).string();
    const auto music = sandbox.Folder("music");
    const std::string cafe = "Caf\xC3\xA9.mp3";  // a UTF-8 file name
    WriteSong(music / "a.mp3", FullTag("It's"));
    WriteSong(music / cafe, Id3v2Tag(3, {TextFrame(3, "TIT2", "Caf\xE9")}));  // a Latin-1 title
    WriteFile(sandbox.Dir() / "notes.txt", "not audio\n");

    // The two bad files stand between the good ones, so the last song is added only if the program
    // goes on after a failure.
    const TCliResult result = sandbox.Run({"add", "music/a.mp3", "notes.txt", "missing.mp3", "music/" + cafe});
    // A single failed file is enough for exit code 1, even though the others went in.
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Out, "Added " + home + "/music/a.mp3\nAdded " + home + "/music/" + cafe + "\n");
    EXPECT_NE(result.Err.find("\"" + home + "/notes.txt\""), std::string::npos) << result.Err;
    // The reason given by the system follows the path, which tells a missing file apart from one
    // that is no MP3.
    EXPECT_NE(result.Err.find("\"" + home + "/missing.mp3\". No such file or directory."), std::string::npos);
    EXPECT_NE(result.Err.find("2 of 4 files could not be added."), std::string::npos);

    // Split at the last "/" as the Add File flow does; texts stored as they are.
    EXPECT_EQ(StoredFiles(sandbox), "It's|a.mp3|" + home +
                                        "/music/\n"
                                        "Caf\xE9|" +
                                        cafe + "|" + home + "/music/\n");
    const TCliResult songs = sandbox.Run({"songs"});
    // Listed by title, so the order is the reverse of the ids above. The stored Latin-1 byte E9
    // comes out as the UTF-8 pair C3 A9.
    EXPECT_EQ(songs.Out,
              "Caf\xC3\xA9\t\t\t\t\t1:00\n"
              "It's\t3/12\tGold\tAbba\tRock\t1:00\n");
}

// A file name can hold a carriage return that would write over the line, or an
// escape sequence; the messages that name the file show them escaped.
TEST(CliAdd, FailuresShowControlCharactersOfFileNamesEscaped) {
    TCliSandbox sandbox;
    // The file does not exist; only the message about it matters here.
    const TCliResult result = sandbox.Run({"add", "gone\rover\x1B[2J.mp3"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Err.find("gone\\rover\\x1B[2J.mp3"), std::string::npos) << result.Err;
    // Looks for the raw bytes themselves: the escaped text could be printed and a bare control
    // character still slip through elsewhere.
    EXPECT_EQ(result.Err.find_first_of("\r\x1B"), std::string::npos) << result.Err;
}

TEST(CliAdd, SameFileTwiceGivesTwoSongs) {
    TCliSandbox sandbox;
    WriteSong(sandbox.Dir() / "a.mp3", FullTag("Twice"));
    // Without --skip-known there is no check for files already present, so naming a file twice is
    // no error.
    EXPECT_EQ(sandbox.Run({"add", "a.mp3", "a.mp3"}).ExitCode, 0);
    EXPECT_EQ(sandbox.Run({"songs", "--artist", "Abba"}).Out,
              "Twice\t3/12\tGold\tAbba\tRock\t1:00\nTwice\t3/12\tGold\tAbba\tRock\t1:00\n");
    // Two rows, but one album: the songs share the stored name.
    EXPECT_EQ(sandbox.Run({"albums"}).Out, "All\nGold\n");
}

TEST(CliAddFolder, ImportsTheSongsAndReportsTheFilesThatFailed) {
    TCliSandbox sandbox;
    const auto album = sandbox.Folder("album");
    WriteSong(album / "a.mp3", FullTag("First"));
    // The ending is matched without regard to case, so this file counts as a song.
    WriteSong(album / "b.MP3");
    WriteFile(album / "damaged.mp3", AudioBytes(4000));
    WriteFile(album / "cover.jpg", "jpeg");
    // A folder that is named like a song; it must be skipped and not opened as a file.
    sandbox.Folder("album/x.mp3");
    // Not reached, because the import goes into subfolders only with --recursive.
    WriteSong(sandbox.Folder("album/sub") / "deeper.mp3");

    const TCliResult result = sandbox.Run({"add-folder", "album"});
    EXPECT_EQ(result.ExitCode, 1);
    // The six entries of the folder add up: a.mp3 and b.MP3 imported; cover.jpg and the folders
    // x.mp3 and sub skipped; damaged.mp3 failed.
    EXPECT_EQ(result.Out, "Imported 2, skipped 3, failed 1.\n");
    EXPECT_NE(result.Err.find("1 file of"), std::string::npos) << result.Err;
    // The reason in the window's words, the whole message below it.
    EXPECT_NE(result.Err.find("damaged.mp3: not an MP3 file\n  Cannot open \""), std::string::npos) << result.Err;

    const TCliResult songs = sandbox.Run({"songs"});
    EXPECT_EQ(songs.Out,
              "First\t3/12\tGold\tAbba\tRock\t1:00\n"
              "b\t\t\t\t\t1:00\n");  // untagged: titled after its file
}

TEST(CliAddFolder, FolderWithoutSongsImportsNothing) {
    TCliSandbox sandbox;
    WriteFile(sandbox.Folder("pictures") / "cover.jpg", "jpeg");
    sandbox.Folder("empty");
    const TCliResult pictures = sandbox.Run({"add-folder", "pictures"});
    // Skipped files are no failure, so a folder with nothing to import still ends with 0.
    EXPECT_EQ(pictures.ExitCode, 0) << pictures.Err;
    EXPECT_EQ(pictures.Out, "Imported 0, skipped 1, failed 0.\n");
    // The closing slash is there to show that both spellings of a folder are accepted.
    const TCliResult empty = sandbox.Run({"add-folder", "empty/"});
    EXPECT_EQ(empty.ExitCode, 0) << empty.Err;
    EXPECT_EQ(empty.Out, "Imported 0, skipped 0, failed 0.\n");
    EXPECT_EQ(sandbox.Run({"songs"}).Out, "");
}

// Every format goes in; a video is skipped, a damaged file fails by its name,
// and the export puts the song on the player converted to MP3.
TEST(CliAddFolder, OtherFormatsGoInAVideoIsSkippedAndADamagedFileFails) {
    TCliSandbox sandbox;
    const std::string home = std::filesystem::canonical(sandbox.Dir().Path()).string();
    const auto music = sandbox.Folder("music");
    ASSERT_TRUE(
        MakeTone(music / "tone.FLAC", {.Seconds = 1.5, .Tags = {{"title", "Тон"}, {"artist", "Band"}}, .Options = {}}));
    // The film gets a sound track as well as a picture, so it is the picture that makes the import
    // skip it, not a lack of audio.
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "sine=duration=0.5", "-f", "lavfi", "-i", "testsrc=s=64x48:d=0.5",
                           "-c:a", "aac", "-c:v", "mpeg4", (music / "film.mp4").string()}));
    // Begins with the mark of an Ogg page but has no valid page behind it, so opening it fails.
    WriteFile(music / "broken.opus", "OggS but nothing more");

    const TCliResult folder = sandbox.Run({"add-folder", "music"});
    EXPECT_EQ(folder.ExitCode, 1);
    EXPECT_EQ(folder.Out, "Imported 1, skipped 1, failed 1.\n");
    EXPECT_NE(folder.Err.find("broken.opus: Cannot read \"" + home + "/music/broken.opus\""), std::string::npos)
        << folder.Err;
    const TCliResult film = sandbox.Run({"add", "music/film.mp4"});
    // Unlike a broken file, a skipped video leaves the exit code at 0.
    EXPECT_EQ(film.ExitCode, 0) << film.Err;
    EXPECT_EQ(film.Out, "Skipped " + home + "/music/film.mp4 (video)\n");
    // The tone lasts 1.5 seconds and the list drops the fraction, giving 0:01. The title is stored
    // in Latin letters.
    EXPECT_EQ(sandbox.Run({"songs"}).Out, "Ton\t\t\tBand\t\t0:01\n");
    EXPECT_EQ(sandbox.Run({"tags", "music/tone.FLAC"}).Out,
              "Title: Ton\nTitle (tag): Тон\nArtist: Band\nAlbum:\nGenre:\nTrack:\n");
    // The length command prints milliseconds, so the half second that the list leaves out is
    // visible here.
    EXPECT_EQ(sandbox.Run({"length", "music/tone.FLAC"}).Out, "1500\n");

    const auto player = sandbox.Folder("player");
    const TCliResult exported = sandbox.Run({"export", "player"});
    EXPECT_EQ(exported.ExitCode, 0) << exported.Err;
    // The converted song takes the name of its source with the ending .mp3; the original is not
    // copied beside it.
    EXPECT_TRUE(std::filesystem::is_regular_file(player / "tone.mp3"));
    EXPECT_FALSE(std::filesystem::exists(player / "tone.FLAC"));
}

TEST(CliAddFolder, FolderThatCannotBeListedFails) {
    TCliSandbox sandbox;
    WriteFile(sandbox.Dir() / "file.txt", "x");
    for (const char* folder : {"missing", "file.txt", ""}) {
        SCOPED_TRACE(folder);
        const TCliResult result = sandbox.Run({"add-folder", folder});
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.Out, "");
        const std::string expected = *folder ? std::string("Cannot list the folder") : "No folder is chosen.";
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the message opens with the expected text.
        EXPECT_EQ(result.Err.rfind(expected, 0), 0u) << result.Err;
    }
}

}  // namespace

namespace {

// The desktop program and orvanta-cli on one library, or two terminals: the
// imports wait for each other's writes and both finish whole.
TEST(CliAddFolder, TwoProgramsImportingAtOnceBothFinish) {
    TCliSandbox sandbox;
    // Made beforehand so that the two programs compete only over their imports, not over creating
    // the tables.
    CreateLibrary(sandbox);
    // The expected outputs below spell out "Imported 1000", so they have to be changed together
    // with this number.
    constexpr int kSongsEach = 1000;
    Mp3Recipe recipe;
    recipe.Frames = 2;
    // The audio is built once and put behind a different tag for each file, which keeps 2000 files
    // cheap to make.
    const std::string audio = MakeMp3(recipe);
    for (const char* folder : {"one", "two"}) {
        const auto path = sandbox.Folder(folder);
        for (int i = 0; i < kSongsEach; ++i)
            WriteFile(path / (std::to_string(i) + ".mp3"), FullTag(folder + std::to_string(i)).append(audio));
    }
    TCliProcess first(sandbox.Program(), {"add-folder", "one"}, sandbox.Dir().Path());
    // Started before the first one is waited for; otherwise the imports would run one after the
    // other and never meet.
    TCliProcess second(sandbox.Program(), {"add-folder", "two"}, sandbox.Dir().Path());
    const TCliResult one = first.Finish();
    const TCliResult two = second.Finish();
    // Cut to 2000 characters, as a failed import could list up to a thousand files.
    EXPECT_EQ(one.ExitCode, 0) << one.Err.substr(0, 2000);
    EXPECT_EQ(two.ExitCode, 0) << two.Err.substr(0, 2000);
    EXPECT_EQ(one.Out, "Imported 1000, skipped 0, failed 0.\n");
    EXPECT_EQ(two.Out, "Imported 1000, skipped 0, failed 0.\n");
    TSqliteDatabase database(sandbox.DatabasePath().string());
    // A song lost to a locked database, or stored twice after a retry, would change this total.
    EXPECT_EQ(database.OpenQuery("SELECT COUNT(*) FROM Songs")->ColumnInteger(0), 2 * kSongsEach);
    // Both found or made the shared names once.
    EXPECT_EQ(database.OpenQuery("SELECT COUNT(*) FROM Artist")->ColumnInteger(0), 1);
}

// Programs started together on a fresh install all find a complete library.
TEST(CliStart, ProgramsStartedTogetherOnAFreshInstallAllWork) {
    TCliSandbox sandbox;
    // Held by pointer, so the process objects stay where they are while the vector grows.
    std::vector<std::unique_ptr<TCliProcess>> programs;
    // No library is created first: the eight programs have to make it themselves, all at about the
    // same time. A program that met half-made tables would fail on its query.
    for (int i = 0; i < 8; ++i)
        programs.push_back(
            std::make_unique<TCliProcess>(sandbox.Program(), std::vector<std::string>{"genres"}, sandbox.Dir().Path()));
    // Waiting starts only after all eight are running.
    for (auto& program : programs) {
        const TCliResult result = program->Finish();
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        // With no songs there are no genres, so the fixed first entry is the whole list.
        EXPECT_EQ(result.Out, "All\n");
    }
}

}  // namespace

namespace {

// A collection of folders, imported whole and again, and a folder that the
// user may not read.
TEST(CliAddFolder, RecursiveImportReportsUnreadableFoldersAndSkipsKnownSongs) {
    TCliSandbox sandbox;
    // Created by the test's own user, so that its permissions can be set before the program runs
    // as another one.
    CreateLibrary(sandbox);
    WriteSong(sandbox.Folder("music/Abba/Gold") / "01.mp3", FullTag("Dancing"));
    WriteSong(sandbox.Folder("music/Abba/Gold") / "02.mp3", FullTag("Waterloo"));
    WriteSong(sandbox.Folder("music/Zappa") / "01.mp3", FullTag("Cosmik"));
    WriteSong(sandbox.Folder("music/Locked") / "01.mp3", FullTag("Hidden"));
    // The target ".." leads from Zappa back to music, so an import that followed the link would
    // meet the same songs again without end.
    std::filesystem::create_directory_symlink("..", sandbox.Folder("music/Zappa") / "up");  // a link loop
    // The user "nobody" runs the program: it may write the library, not read Locked.
    std::filesystem::permissions(sandbox.Dir().Path(), std::filesystem::perms::all);
    std::filesystem::permissions(sandbox.DatabasePath(), std::filesystem::perms::all);
    // Locked only now, after its song has been written, since the test itself may be barred from
    // the folder afterwards.
    std::filesystem::permissions(sandbox.Folder("music/Locked"), std::filesystem::perms::none);

    const TCliResult first = sandbox.Run({"add-folder", "--recursive", "music"}, {.AsNobody = true});
    EXPECT_EQ(first.ExitCode, 1);
    // The three readable songs go in and the locked folder counts as one failure. The song inside
    // it is not counted, as the program cannot know of it.
    EXPECT_EQ(first.Out, "Imported 3, skipped 0, failed 1.\n");
    EXPECT_NE(first.Err.find("Locked/: Cannot list the folder. Permission denied"), std::string::npos) << first.Err;

    const TCliResult again = sandbox.Run({"add-folder", "--recursive", "--skip-known", "music"}, {.AsNobody = true});
    // The known songs move from imported to skipped, while the locked folder fails again.
    EXPECT_EQ(again.Out, "Imported 0, skipped 3, failed 1.\n");
    TSqliteDatabase database(sandbox.DatabasePath().string());
    EXPECT_EQ(database.OpenQuery("SELECT COUNT(*) FROM Songs")->ColumnInteger(0), 3);
    const std::string home = std::filesystem::canonical(sandbox.Dir().Path()).string();
    // The stored folder is the direct path, without the detour through the link, and ends in a
    // slash.
    EXPECT_EQ(database.OpenQuery("SELECT Directory FROM Songs WHERE Name = 'Cosmik'")->ColumnText(0),
              home + "/music/Zappa/");
}

TEST(CliAdd, SkipKnownLeavesOutFilesInTheLibrary) {
    TCliSandbox sandbox;
    WriteSong(sandbox.Dir() / "a.mp3", FullTag("Once"));
    EXPECT_EQ(sandbox.Run({"add", "a.mp3"}).ExitCode, 0);
    const TCliResult again = sandbox.Run({"add", "--skip-known", "a.mp3"});
    // Leaving out a known file is a success, so a repeated import can be scripted without a false
    // alarm.
    EXPECT_EQ(again.ExitCode, 0) << again.Err;
    EXPECT_NE(again.Out.find("Skipped "), std::string::npos) << again.Out;
    EXPECT_EQ(sandbox.Run({"songs"}).Out, "Once\t3/12\tGold\tAbba\tRock\t1:00\n");  // one row
}

// Songs go out of the library with the names nobody else uses; their files stay.
TEST(CliRemove, RemovesByPathAndTheMissingOnesWithTheirUnusedNames) {
    TCliSandbox sandbox;
    CreateLibrary(sandbox);
    // The helper returns the path of the song's file, which the test needs for the command and for
    // the expected output.
    const std::string kept = AddSongRow(sandbox, "Kept", "Gold", "Abba", "Pop", "kept.mp3", "music");
    const std::string taken = AddSongRow(sandbox, "Taken", "Other", "Zappa", "Rock", "taken.mp3", "music");
    // Its album, artist and genre are used by no other song, so all three names must go together
    // with the row.
    const std::string moved = AddSongRow(sandbox, "Moved", "Gone", "Gone", "Gone", "moved.mp3", "music");
    std::filesystem::remove(moved);

    // One full path and one relative path that no row has. The first is removed although the
    // second fails, and the exit code is 1.
    const TCliResult removed = sandbox.Run({"remove", taken, "music/nothing.mp3"});
    EXPECT_EQ(removed.ExitCode, 1);
    EXPECT_EQ(removed.Out, "Removed " + taken + "\nRemoved 1 song from the library.\n");
    EXPECT_NE(removed.Err.find("Not in the library: "), std::string::npos) << removed.Err;
    EXPECT_TRUE(std::filesystem::exists(taken));  // the file stays

    const TCliResult missing = sandbox.Run({"remove-missing"});
    // Finding missing songs is the purpose of this command, so it ends with 0.
    EXPECT_EQ(missing.ExitCode, 0) << missing.Err;
    EXPECT_EQ(missing.Out, "Removed " + moved + "\nRemoved 1 song from the library.\n");
    EXPECT_EQ(sandbox.Run({"songs"}).Out, "Kept\t1\tGold\tAbba\tPop\t1:01\n");
    // Zappa left with the first removal and Gone with the second. Abba stays because the kept song
    // still uses it.
    EXPECT_EQ(sandbox.Run({"artists"}).Out, "All\nAbba\n");
    EXPECT_EQ(sandbox.Run({"albums"}).Out, "All\nGold\n");
    EXPECT_EQ(sandbox.Run({"genres"}).Out, "All\nPop\n");
    EXPECT_TRUE(std::filesystem::exists(kept));
}

}  // namespace

}  // namespace orvanta
