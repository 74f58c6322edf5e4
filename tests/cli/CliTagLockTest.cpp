// Edits of one song file by several programs at once: each waits for the
// edit before it and starts from what that one wrote, so that no change is
// lost and the song's row ends as the file does.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/FileDescriptor.h"
#include "support/AudioFixtures.h"
#include "support/CliProcess.h"
#include "support/Id3Fixtures.h"
#include "support/Mp3Maker.h"

namespace orvanta {

namespace {

// The lock an edit holds, taken here as another program's edit takes it.
class THeldLock {
public:
    explicit THeldLock(const std::filesystem::path& Path) : FFile(::open(Path.c_str(), O_RDONLY | O_CLOEXEC)) {
        EXPECT_EQ(::flock(FFile.Handle(), LOCK_EX), 0);
    }

private:
    TFileDescriptor FFile;
};

// How many processes wait for a lock on the file at Path, as /proc/locks
// lists them: "1: -> FLOCK  ADVISORY  WRITE 4711 fd:01:123456 0 EOF".
int WaitersOn(const std::filesystem::path& Path) {
    struct stat file {};
    if (::stat(Path.c_str(), &file) != 0) return -1;
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%lu", major(file.st_dev), minor(file.st_dev),
                  static_cast<unsigned long>(file.st_ino));
    std::ifstream locks("/proc/locks");
    int waiters = 0;
    for (std::string line; std::getline(locks, line);) {
        std::istringstream words(line);
        std::string number, arrow, kind, advisory, access, pid, where;
        words >> number >> arrow >> kind >> advisory >> access >> pid >> where;
        if (arrow == "->" && where == id) ++waiters;
    }
    return waiters;
}

bool WaitForWaiters(const std::filesystem::path& Path, int Count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (WaitersOn(Path) < Count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A song whose ID3v1 record makes every edit replace the file.
void WriteSong(const std::filesystem::path& Path, const std::string& Album = {}) {
    Mp3Recipe recipe;
    recipe.SampleRate = 48000;
    recipe.Frames = 2500;
    std::vector<std::string> frames = {TextFrame(3, "TIT2", "Old"), TextFrame(3, "TPE1", "Abba")};
    if (!Album.empty()) frames.push_back(TextFrame(3, "TALB", Album));
    recipe.Before = Id3v2Tag(3, frames);
    recipe.After = Id3v1Record({.Title = "Old", .Artist = "Abba", .Album = Album});
    WriteMp3(Path, recipe);
}

std::unique_ptr<TCliProcess> StartEdit(const TCliSandbox& Sandbox, const std::vector<std::string>& Fields) {
    std::vector<std::string> words = {"set-tags", "song.mp3"};
    words.insert(words.end(), Fields.begin(), Fields.end());
    return std::make_unique<TCliProcess>(Sandbox.Program(), words, Sandbox.Dir().Path());
}

// Five programs each write one field into a song whose ID3v1 record makes
// every edit replace the file; they start while the file is locked and go
// one after the other once it is free: every field is in the file and in
// the row, and none wrote while the lock was held.
TEST(CliTagLock, EditsOfOneFileAtOnceAllTakeEffect) {
    TCliSandbox sandbox;
    const auto song = sandbox.Dir() / "song.mp3";
    WriteSong(song);
    ASSERT_EQ(sandbox.Run({"add", "song.mp3"}).ExitCode, 0);
    const std::string before = ReadFile(song);

    const std::vector<std::vector<std::string>> edits = {
        {"--title", "Waterloo"}, {"--artist", "The Larks"}, {"--album", "Gold"}, {"--genre", "Pop"}, {"--track", "7"},
    };
    std::vector<std::unique_ptr<TCliProcess>> programs;
    {
        const THeldLock held(song);
        for (const auto& edit : edits) programs.push_back(StartEdit(sandbox, edit));
        ASSERT_TRUE(WaitForWaiters(song, static_cast<int>(edits.size())));
        EXPECT_EQ(ReadFile(song), before);
    }
    for (const auto& program : programs) {
        const TCliResult result = program->Finish();
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
    }
    const std::string tags = sandbox.Run({"tags", "song.mp3"}).Out;
    EXPECT_NE(tags.find("Title: Waterloo\nArtist: The Larks\nAlbum: Gold\nGenre: Pop\nTrack: 7\n"), std::string::npos)
        << tags;
    EXPECT_EQ(sandbox.Run({"songs"}).Out, "Waterloo\t7\tGold\tThe Larks\tPop\t1:00\n");
}

// An edit that waited for a file which another edit then replaced (its new
// file locked before it took the song's place) waits for the new file too,
// beside an edit that came after the replace, and writes only once that
// file is free.
TEST(CliTagLock, AnEditWaitingForAReplacedFileWaitsForTheNewOne) {
    TCliSandbox sandbox;
    const auto song = sandbox.Dir() / "song.mp3";
    WriteSong(song);
    ASSERT_EQ(sandbox.Run({"add", "song.mp3"}).ExitCode, 0);

    auto held_old = std::make_unique<THeldLock>(song);
    const auto first = StartEdit(sandbox, {"--title", "Waterloo"});
    ASSERT_TRUE(WaitForWaiters(song, 1));
    // This test's own edit: the album written into a new file, locked, put in
    // the song's place.
    const auto made = sandbox.Dir() / "song.new";
    WriteSong(made, "Gold");
    const std::string replaced = ReadFile(made);
    auto held_new = std::make_unique<THeldLock>(made);
    std::filesystem::rename(made, song);
    const auto second = StartEdit(sandbox, {"--artist", "The Larks"});
    ASSERT_TRUE(WaitForWaiters(song, 1));
    held_old.reset();
    ASSERT_TRUE(WaitForWaiters(song, 2));
    EXPECT_EQ(ReadFile(song), replaced);

    held_new.reset();
    for (TCliProcess* program : {first.get(), second.get()}) {
        const TCliResult result = program->Finish();
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
    }
    const std::string tags = sandbox.Run({"tags", "song.mp3"}).Out;
    EXPECT_NE(tags.find("Title: Waterloo\nArtist: The Larks\nAlbum: Gold\n"), std::string::npos) << tags;
}

// Whether the process has ended (or is a zombie waiting to be reaped) within
// Timeout.
bool EndsWithin(const TCliProcess& Program, std::chrono::seconds Timeout) {
    const auto deadline = std::chrono::steady_clock::now() + Timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream stat("/proc/" + std::to_string(Program.Pid()) + "/stat");
        std::string pid, name, state;
        if (!(stat >> pid >> name >> state) || state == "Z") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::vector<std::string> SongNames(int Count) {
    std::vector<std::string> names;
    for (int i = 0; i < Count; ++i) names.push_back("song" + std::to_string(i) + ".mp3");
    return names;
}

int LinesStartingWith(const std::string& Text, const std::string& Start) {
    int count = 0;
    std::istringstream lines(Text);
    for (std::string line; std::getline(lines, line);) count += line.rfind(Start, 0) == 0 ? 1 : 0;
    return count;
}

// A save of several songs shares one transaction among them; when the next
// file is locked by another program, the songs saved so far are committed
// and their files let go before the save waits, so that no one waits for it
// while it waits.
// Songs of any format: the new files that took the songs' places stay
// locked until their rows are committed, and are let go then.
class CliTagLockBatch : public testing::TestWithParam<const char*> {};

TEST_P(CliTagLockBatch, CommitsAndLetsGoBeforeItWaitsForAFileLockedElsewhere) {
    TCliSandbox sandbox;
    const std::string extension = GetParam();
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) names.push_back("song" + std::to_string(i) + extension);
    for (const std::string& name : names) {
        if (extension == ".mp3")
            WriteSong(sandbox.Dir() / name);
        else {
            TTone tone;
            tone.Tags = {{"title", "Old"}};
            ASSERT_TRUE(MakeTone(sandbox.Dir() / name, tone));
        }
    }
    std::vector<std::string> add = {"add"};
    add.insert(add.end(), names.begin(), names.end());
    ASSERT_EQ(sandbox.Run(add).ExitCode, 0);

    std::vector<std::string> edit = {"set-tags"};
    edit.insert(edit.end(), names.begin(), names.end());
    edit.insert(edit.end(), {"--title", "New"});
    std::unique_ptr<TCliProcess> program;
    {
        const THeldLock held(sandbox.Dir() / names[2]);
        program = std::make_unique<TCliProcess>(sandbox.Program(), edit, sandbox.Dir().Path());
        ASSERT_TRUE(WaitForWaiters(sandbox.Dir() / names[2], 1));
        const std::string songs = sandbox.Run({"songs"}).Out;
        EXPECT_EQ(LinesStartingWith(songs, "New\t"), 2) << songs;
        EXPECT_EQ(LinesStartingWith(songs, "Old\t"), 2) << songs;
        for (const std::string& name : {names[0], names[1]}) {
            const TFileDescriptor file(::open((sandbox.Dir() / name).c_str(), O_RDONLY | O_CLOEXEC));
            EXPECT_EQ(::flock(file.Handle(), LOCK_EX | LOCK_NB), 0) << name << " is still locked";
        }
    }
    const TCliResult result = program->Finish();
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(LinesStartingWith(sandbox.Run({"songs"}).Out, "New\t"), 4);
}

INSTANTIATE_TEST_SUITE_P(Formats, CliTagLockBatch, testing::Values(".mp3", ".flac"),
                         [](const testing::TestParamInfo<const char*>& format) {
                             return std::string(format.param + 1);
                         });

// Two saves of the same songs in opposite orders, each holding the locks of
// the songs it has saved until it commits them: neither waits for the other
// while holding locks, so both end, and each song has both edits, in the file
// and in its row.
TEST(CliTagLock, TwoSavesOfTheSameSongsInOppositeOrdersBothEnd) {
    TCliSandbox sandbox;
    const std::vector<std::string> names = SongNames(24);
    for (const std::string& name : names) WriteSong(sandbox.Dir() / name);
    std::vector<std::string> add = {"add"};
    add.insert(add.end(), names.begin(), names.end());
    ASSERT_EQ(sandbox.Run(add).ExitCode, 0);

    std::vector<std::string> forwards = {"set-tags"};
    forwards.insert(forwards.end(), names.begin(), names.end());
    forwards.insert(forwards.end(), {"--artist", "The Larks"});
    std::vector<std::string> backwards = {"set-tags"};
    backwards.insert(backwards.end(), names.rbegin(), names.rend());
    backwards.insert(backwards.end(), {"--album", "Gold"});
    TCliProcess first(sandbox.Program(), forwards, sandbox.Dir().Path());
    TCliProcess second(sandbox.Program(), backwards, sandbox.Dir().Path());
    for (TCliProcess* program : {&first, &second}) {
        if (!EndsWithin(*program, std::chrono::seconds(60))) {
            first.Signal(SIGKILL);
            second.Signal(SIGKILL);
            FAIL() << "the two saves wait for each other";
        }
    }
    for (TCliProcess* program : {&first, &second}) {
        const TCliResult result = program->Finish();
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
    }
    EXPECT_EQ(LinesStartingWith(sandbox.Run({"songs"}).Out, "Old\t\tGold\tThe Larks\t"), 24);
    for (const std::string& name : names) {
        const std::string tags = sandbox.Run({"tags", name}).Out;
        EXPECT_NE(tags.find("Artist: The Larks\nAlbum: Gold\n"), std::string::npos) << name << ": " << tags;
    }
}

}  // namespace

}  // namespace orvanta
