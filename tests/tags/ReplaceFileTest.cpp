// A rewrite puts the new song in the old one's place through a temporary
// file: a rewrite killed on the way leaves the song and nothing else,
// leftovers of killed writers go with the next rewrite in their folder, and
// the song keeps its place (a link stays a link), permissions and owner.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <set>
#include <thread>

#include "support/Id3Fixtures.h"
#include "tags/TagFiles.h"

namespace orvanta {

namespace {

namespace fs = std::filesystem;

// The /proc entry of a descriptor that process Pid holds on a file in Folder
// other than Song: its temporary file, named or not. Empty when there is none.
std::string TemporaryFileOf(pid_t Pid, const fs::path& Folder, const fs::path& Song) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(Pid) + "/fd", error)) {
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (!error && target.rfind(Folder.string() + "/", 0) == 0 && target != Song.string())
            return entry.path().string();
    }
    return {};
}

TEST(ReplaceFile, RewriteKilledOnTheWayLeavesTheSongAndNothingElse) {
    TempDir dir;
    const fs::path song = dir / "song.mp3";
    const std::string original = Id3v2Tag(4, {TextFrame(4, "TIT2", "Before")}) + AudioBytes(64 << 20, 3);
    WriteFile(song, original);

    const pid_t child = ::fork();
    if (child == 0) {
        TID3Engine engine;
        engine.SetFileName(song.string());
        engine.SetActive(true);
        engine.SetTitle(std::string(5000, 'L'));  // more than the padding: the whole song is rewritten
        engine.WriteTag();
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    // Killed once its temporary file holds a megabyte of the new song.
    bool killed = false;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         !killed && std::chrono::steady_clock::now() < until;) {
        const std::string temporary = TemporaryFileOf(child, dir.Path(), song);
        struct stat info {};
        if (!temporary.empty() && ::stat(temporary.c_str(), &info) == 0 && info.st_size > (1 << 20))
            killed = ::kill(child, SIGKILL) == 0;
        else if (::waitpid(child, nullptr, WNOHANG) == child)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(killed && WIFSIGNALED(status)) << "the rewrite ended before it could be killed";

    EXPECT_EQ(EntryNames(dir.Path()), std::set<std::string>{"song.mp3"});
    EXPECT_TRUE(ReadFile(song) == original);
}

TEST(ReplaceFile, NextRewriteRemovesWhatKilledWritersLeftAndNothingElse) {
    TagFile file(Id3v2Tag(4, {TextFrame(4, "TIT2", "T")}) + AudioBytes(5000));
    const fs::path folder = file.Dir().Path();
    // A writer killed where the file system has no unnamed files leaves its
    // file under its name, no longer locked.
    const std::string dead = (folder / "ID3TMP1A2B3C.tmp").string();
    const pid_t killed = ::fork();
    if (killed == 0) {
        const int handle = ::open(dead.c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
        ::flock(handle, LOCK_EX);
        if (::write(handle, "partial", 7) != 7) ::_exit(2);
        ::kill(::getpid(), SIGKILL);
    }
    ::waitpid(killed, nullptr, 0);
    ASSERT_TRUE(fs::exists(dead));
    // A writer at work in another process holds its file locked.
    const std::string alive = (folder / "ID3TMP00FF.tmp").string();
    int ready[2];
    int finish[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(finish), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        const int handle = ::open(alive.c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
        ::flock(handle, LOCK_EX);
        char byte = 1;
        if (::write(ready[1], &byte, 1) != 1 || ::read(finish[0], &byte, 1) < 0) ::_exit(2);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    // Names that only look like the engine's.
    for (const char* name : {"ID3TMP.tmp", "ID3TMPabcd.tmp", "ID3TMP123456789.tmp", "My ID3TMP12.tmp"})
        WriteFile(folder / name, "keep");

    TID3Engine& engine = file.Open();
    engine.SetTitle(std::string(300, 'L'));
    engine.WriteTag();
    EXPECT_EQ(EntryNames(folder), (std::set<std::string>{"ID3TMP00FF.tmp", "ID3TMP.tmp", "ID3TMP123456789.tmp",
                                                         "ID3TMPabcd.tmp", "My ID3TMP12.tmp", "song.mp3"}));
    EXPECT_EQ(engine.Title(), std::string(300, 'L'));

    ASSERT_EQ(::write(finish[1], &byte, 1), 1);
    ::waitpid(writer, nullptr, 0);
    for (int end : {ready[0], ready[1], finish[0], finish[1]}) ::close(end);
}

// A song reached through a symbolic link is rewritten at the link's target;
// the link stays a link, and the target keeps its permissions and owner.
struct PlaceCase {
    const char* Name;
    bool Link;  // the engine opens a link to the song
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.Name; }

class RewrittenInPlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(RewrittenInPlace, SongKeepsItsLinkModeAndOwner) {
    TempDir dir;
    const fs::path store = dir / "store";
    const fs::path library = dir / "library";
    fs::create_directory(store);
    fs::create_directory(library);
    const fs::path real = store / "real.mp3";
    const std::string audio = AudioBytes(20000, 6);
    WriteFile(real, Id3v2Tag(3, {TextFrame(3, "TIT2", "Old")}) + audio);
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(real.c_str(), 65534, 65534), 0);
    }
    const fs::path song = GetParam().Link ? library / "song.mp3" : real;
    if (GetParam().Link) fs::create_symlink(real, song);

    TID3Engine engine;
    engine.SetFileName(song.string());
    engine.SetActive(true);
    engine.SetTitle(std::string(400, 'N'));  // past the padding: the whole song is rewritten
    engine.WriteTag();

    EXPECT_EQ(fs::is_symlink(song), GetParam().Link);
    if (GetParam().Link && fs::is_symlink(song)) {
        EXPECT_EQ(fs::read_symlink(song), real);
    }
    // The target holds the new tag before the audio.
    TID3Engine target;
    target.SetFileName(real.string());
    target.SetActive(true);
    EXPECT_EQ(target.Title(), std::string(400, 'N'));
    const std::string bytes = ReadFile(real);
    EXPECT_EQ(bytes.substr(static_cast<std::size_t>(target.TagLength())), audio);
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65534u);
    }
    EXPECT_EQ(EntryNames(store), std::set<std::string>{"real.mp3"});
    EXPECT_EQ(EntryNames(library), GetParam().Link ? std::set<std::string>{"song.mp3"} : std::set<std::string>{});
    // The engine works on from the song's name.
    engine.SetActive(false);
    engine.SetActive(true);
    EXPECT_EQ(engine.Title(), std::string(400, 'N'));
}

const PlaceCase PlaceCases[] = {{"PlainFile", false}, {"SymbolicLink", true}};

INSTANTIATE_TEST_SUITE_P(ReplaceFile, RewrittenInPlace, testing::ValuesIn(PlaceCases),
                         [](const auto& case_info) { return std::string(case_info.param.Name); });

}  // namespace

}  // namespace orvanta
