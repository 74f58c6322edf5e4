// Rewriting a song's tag on a FAT volume, which has no unnamed files: the
// temporary file is made under its name, a rewrite killed on the way leaves
// it behind, and the next rewrite on the volume removes it.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "FatTest.h"
#include "support/Id3Fixtures.h"
#include "tags/ID3Engine.h"

namespace orvanta {

namespace {

namespace fs = std::filesystem;

void RewriteWithTitle(const fs::path& Song, const std::string& Title) {
    TID3Engine engine;
    engine.SetFileName(Song.string());
    engine.SetActive(true);
    engine.SetTitle(Title);  // longer than the padding: the whole song is rewritten
    engine.WriteTag();
}

std::string TitleOf(const fs::path& Song) {
    TID3Engine engine;
    engine.SetFileName(Song.string());
    engine.SetActive(true);
    return engine.Title();
}

using TagRewriteOnFat = FatTest;

TEST_F(TagRewriteOnFat, KilledRewriteLeavesItsFileAndTheNextRewriteRemovesIt) {
    const fs::path song = *volume / "song.mp3";
    const std::string original = Id3v2Tag(3, {TextFrame(3, "TIT2", "Before")}) + AudioBytes(12 << 20, 4);
    WriteFile(song, original);

    const pid_t child = ::fork();
    if (child == 0) {
        RewriteWithTitle(song, std::string(5000, 'K'));
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    // Killed once its temporary file, which has a name here, holds a megabyte.
    bool killed = false;
    std::string leftover;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         !killed && std::chrono::steady_clock::now() < until;) {
        for (const std::string& name : EntryNames(volume->Folder())) {
            struct stat info {};
            if (name.rfind("ID3TMP", 0) == 0 && ::stat((*volume / name).c_str(), &info) == 0 &&
                info.st_size > (1 << 20)) {
                leftover = name;
                killed = ::kill(child, SIGKILL) == 0;
            }
        }
        if (!killed && ::waitpid(child, nullptr, WNOHANG) == child) break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(killed && WIFSIGNALED(status)) << "the rewrite ended before it could be killed";
    EXPECT_EQ(EntryNames(volume->Folder()), (std::set<std::string>{leftover, "song.mp3"}));
    EXPECT_TRUE(ReadFile(song) == original);

    RewriteWithTitle(song, std::string(6000, 'N'));
    EXPECT_EQ(EntryNames(volume->Folder()), std::set<std::string>{"song.mp3"});
    EXPECT_EQ(TitleOf(song), std::string(6000, 'N'));
    const std::string bytes = ReadFile(song);
    EXPECT_TRUE(bytes.substr(bytes.size() - (12 << 20)) == original.substr(original.size() - (12 << 20)));
}

}  // namespace

}  // namespace orvanta
