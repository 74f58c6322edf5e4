// set-tags killed (SIGKILL, as a crash or `kill -9` ends it) at any moment:
// every song file is then the old one or the new one, never a mixture such
// as the new ID3v2 tag with the old ID3v1 record.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <thread>

#include "support/CliProcess.h"
#include "support/Id3Fixtures.h"
#include "support/Mp3Maker.h"

namespace orvanta {

namespace {

constexpr int kKilled = 128 + SIGKILL;

// The program's environment that kills it right after its Nth change to a
// file (the fault library preloaded; AddressSanitizer told that it is not
// the first library loaded).
std::vector<std::string> KillAfter(int Changes) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {
        std::string("LD_PRELOAD=") + ORVANTA_KILL_AFTER_LIBRARY, "ORVANTA_KILL_AFTER=" + std::to_string(Changes),
        std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") + "verify_asan_link_order=0"};
}

struct TKillCase {
    const char* Name;
    const char* Title;  // before the edit, which makes it "New"
    std::uint32_t Padding;
    bool Id3v1;
};

// The new title takes the old one's room or some of the padding, written
// over it in place in one write, or makes the tag outgrow its place; with an
// ID3v1 record, whose title changes too, the edit always replaces the file.
constexpr TKillCase kKillCases[] = {
    {"TagInPlace", "Old", 200, false},
    {"TagGrowsIntoItsPadding", "O", 200, false},
    {"TagGrows", "O", 0, false},
    {"TagInPlaceAndId3v1Record", "Old", 200, true},
    {"TagGrowsAndId3v1Record", "O", 0, true},
};

// The song of a case before the edit: a tag with its title and an artist,
// its padding, Frames frames of audio and, when asked, an ID3v1 record.
std::string SongBytes(const TKillCase& Case, int Frames = 200) {
    Mp3Recipe recipe;
    recipe.Frames = Frames;
    recipe.Before = Id3v2Tag(3, {TextFrame(3, "TIT2", Case.Title), TextFrame(3, "TPE1", "Abba")}, Case.Padding);
    if (Case.Id3v1) recipe.After = Id3v1Record({.Title = Case.Title, .Artist = "Abba"});
    return MakeMp3(recipe);
}

bool HoldsTemporaryFile(const std::filesystem::path& Folder) {
    for (const auto& entry : std::filesystem::directory_iterator(Folder))
        if (entry.path().filename().string().starts_with("ID3TMP")) return true;
    return false;
}

class CliTagKill : public ::testing::TestWithParam<TKillCase> {};

// Killed once after each of its changes to a file (of the song, its
// temporary file and the library), the program leaves the old song or the
// new one every time; a temporary file that a kill left is gone after the
// next edit that replaces the song.
TEST_P(CliTagKill, AfterEveryChangeTheSongIsOldOrNew) {
    const TKillCase& given = GetParam();
    TCliSandbox sandbox;
    const auto song = sandbox.Dir() / "song.mp3";
    const std::string old = SongBytes(given);
    const std::vector<std::string> edit = {"set-tags", "song.mp3", "--title", "New"};
    WriteFile(song, old);
    ASSERT_EQ(sandbox.Run({"add", "song.mp3"}).ExitCode, 0);
    const TCliResult whole = sandbox.Run(edit);
    ASSERT_EQ(whole.ExitCode, 0) << whole.Err;
    const std::string fresh = ReadFile(song);
    ASSERT_NE(fresh, old);

    int old_seen = 0;
    int new_seen = 0;
    for (int changes = 1;; ++changes) {
        ASSERT_LT(changes, 400) << "the program never ended by itself";
        WriteFile(song, old);
        const TCliResult run = sandbox.Run(edit, {.Environment = KillAfter(changes)});
        const std::string now = ReadFile(song);
        if (run.ExitCode != kKilled) {
            EXPECT_EQ(run.ExitCode, 0) << run.Err;
            EXPECT_EQ(now, fresh);
            break;
        }
        ASSERT_TRUE(now == old || now == fresh) << "killed after change " << changes << ": " << now.size() << " bytes";
        ++(now == old ? old_seen : new_seen);
    }
    EXPECT_FALSE(HoldsTemporaryFile(sandbox.Dir().Path()));
    EXPECT_GT(old_seen, 0);
    EXPECT_GT(new_seen, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliTagKill, ::testing::ValuesIn(kKillCases),
                         [](const auto& item) { return std::string(item.param.Name); });

// Songs of 4 MB, each edited in one of the ways above, and set-tags killed at
// random moments of the edit of all of them: each song is old or new.
TEST(CliTagKillAtRandom, EverySongIsOldOrNew) {
    TCliSandbox sandbox;
    std::vector<std::string> names;
    std::vector<std::string> old;
    for (const TKillCase& given : kKillCases) {
        names.push_back(std::string(given.Name) + ".mp3");
        old.push_back(SongBytes(given, 10000));
    }
    const auto restore = [&] {
        for (std::size_t i = 0; i < names.size(); ++i) WriteFile(sandbox.Dir() / names[i], old[i]);
    };
    std::vector<std::string> edit = {"set-tags"};
    edit.insert(edit.end(), names.begin(), names.end());
    edit.insert(edit.end(), {"--title", "New"});

    restore();
    const auto start = std::chrono::steady_clock::now();
    const TCliResult whole = sandbox.Run(edit);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(whole.ExitCode, 0) << whole.Err;
    std::vector<std::string> fresh;
    for (const std::string& name : names) fresh.push_back(ReadFile(sandbox.Dir() / name));

    std::mt19937 random(23);
    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(took).count());
    int killed = 0;
    for (int round = 0; round < 12; ++round) {
        restore();
        TCliProcess run(sandbox.Program(), edit, sandbox.Dir().Path());
        const long long delay = moment(random);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        run.Signal(SIGKILL);
        if (run.Finish().ExitCode == kKilled) ++killed;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string now = ReadFile(sandbox.Dir() / names[i]);
            EXPECT_TRUE(now == old[i] || now == fresh[i])
                << names[i] << " after a kill at " << delay << " us: " << now.size() << " bytes";
        }
    }
    EXPECT_GT(killed, 0);
}

}  // namespace

}  // namespace orvanta
