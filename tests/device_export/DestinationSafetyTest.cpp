// What the export does to a destination that holds more than its own files:
// links planted there, and the leftovers of an export that was killed.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "ExportFixture.h"
#include "device_export/DestinationFolder.h"
#include "device_export/PlayerRecord.h"

namespace orvanta {

namespace fs = std::filesystem;

namespace {

bool IsLink(const fs::path& Path) { return fs::is_symlink(fs::symlink_status(Path)); }

struct TLinkCase {
    const char* Name;
    const char* LinkName;  // in the destination
    bool Dangling;         // else it points to a file outside the destination
    bool ChangedOnly;
};

void PrintTo(const TLinkCase& Case, std::ostream* Out) { *Out << Case.Name; }

class PlantedLink : public ::testing::TestWithParam<TLinkCase> {};

// The export replaces the link itself and writes nothing through it.
TEST_P(PlantedLink, IsReplacedAndWhatItPointsToStaysAsItWas) {
    const TLinkCase& link = GetParam();
    TExportLibrary library;
    library.AddSongWithFile(1, "A", "a.mp3", "first song");
    library.AddSongWithFile(2, "B", "b.mp3", "second song");
    TempDir outside;
    const fs::path target = outside / "target";
    if (!link.Dangling) {
        // A copy of a.mp3 as the export would write it: followed, it would
        // pass for an unchanged copy.
        WriteFile(target, "first song");
        fs::last_write_time(target, fs::last_write_time(fs::path(library.SongFolder()) / "a.mp3"));
    }
    const auto target_time = link.Dangling ? fs::file_time_type() : fs::last_write_time(target);
    fs::create_symlink(target, library.Destination() / link.LinkName);

    TRecordingProgress progress;
    library.Export(progress, {.ChangedOnly = link.ChangedOnly});
    ASSERT_EQ(progress.Failure(), std::nullopt);

    EXPECT_FALSE(IsLink(library.Destination() / link.LinkName));
    EXPECT_TRUE(fs::is_regular_file(library.Destination() / link.LinkName));
    if (link.Dangling) {
        EXPECT_FALSE(fs::exists(target));
    } else {
        EXPECT_EQ(ReadFile(target), "first song");
        EXPECT_EQ(fs::last_write_time(target), target_time);
    }
    EXPECT_EQ(library.Read("a.mp3"), "first song");
    EXPECT_EQ(library.Read("b.mp3"), "second song");
    EXPECT_EQ(library.Read("Genre.bin"), Hex("00 00 00 00"));
}

INSTANTIATE_TEST_SUITE_P(Links, PlantedLink,
                         ::testing::Values(TLinkCase{"GenreBinToAFileOutside", "Genre.bin", false, false},
                                           TLinkCase{"DanglingNameBin", "Name.bin", true, false},
                                           TLinkCase{"SongToAFileOutside", "a.mp3", false, false},
                                           TLinkCase{"DanglingSong", "b.mp3", true, false},
                                           TLinkCase{"SongToALookalikeCopyCopyingOnlyChanges", "a.mp3", false, true},
                                           TLinkCase{"DanglingSongCopyingOnlyChanges", "b.mp3", true, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(PlantedLinkTest, TemporaryFolderLinkedElsewhereIsReplacedByAFolder) {
    TExportLibrary library;
    library.AddSongWithFile(1, "A", "a.mp3", "first song");
    TempDir outside;
    // Named like a temporary file of the export, which removes its own.
    WriteFile(outside / "1.tmp", "someone else's");
    fs::create_directory_symlink(outside.Path(), library.Destination() / kTemporaryFolderName);
    TRecordingProgress progress;
    library.Export(progress);
    ASSERT_EQ(progress.Failure(), std::nullopt);
    EXPECT_EQ(ReadFile(outside / "1.tmp"), "someone else's");
    EXPECT_EQ(std::distance(fs::directory_iterator(outside.Path()), {}), 1);
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(library.Destination() / kTemporaryFolderName)));
    EXPECT_TRUE(library.OnlyTheRecordLeft());
    EXPECT_EQ(library.Read("a.mp3"), "first song");
}

// What an export wrote under a temporary name and had not put in place yet:
// the file that holds Content.
bool TemporaryFileHolds(const fs::path& Folder, const std::string& Content) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(Folder, error))
        if (ReadFile(entry.path()) == Content) return true;
    return false;
}

// An export in a process of its own, killed while it copies b.mp3.
TEST(KilledExportTest, LeavesTheEarlierFilesAndTheNextExportRemovesItsLeftovers) {
    TExportLibrary library;
    library.AddSongWithFile(1, "A", "a.mp3", "earlier a");
    library.AddSongWithFile(2, "B", "b.mp3", "earlier b");
    {
        TRecordingProgress progress;
        library.Export(progress);
        ASSERT_EQ(progress.Events().back(), "Completed");
    }
    const auto earlier = FileContents(library.Destination().Path());
    ASSERT_EQ(earlier.size(), 7u);

    // a.mp3 is new; b.mp3 a pipe that holds the copy until the test feeds it.
    const fs::path song_b = fs::path(library.SongFolder()) / "b.mp3";
    WriteFile(fs::path(library.SongFolder()) / "a.mp3", "new a, whole");
    fs::remove(song_b);
    ASSERT_EQ(::mkfifo(song_b.c_str(), 0600), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TRecordingProgress progress;
        Thread1 job(progress, library.Library());
        job.Start(library.DestinationFolder());
        job.Wait();
        ::_exit(0);
    }
    const int pipe = ::open(song_b.c_str(), O_WRONLY | O_CLOEXEC);  // once the child copies b.mp3
    ASSERT_GE(pipe, 0);
    ASSERT_EQ(::write(pipe, "half of b", 9), 9);
    const fs::path temporary_folder = library.Destination() / kTemporaryFolderName;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!TemporaryFileHolds(temporary_folder, "half of b") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipe);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // The index byte for byte, each song as it was or whole and new, and the
    // half copy only under its temporary name.
    const auto after_kill = FileContents(library.Destination().Path());
    ASSERT_EQ(after_kill.size(), earlier.size());
    for (const auto& [name, content] : earlier) {
        if (name == "a.mp3") {
            EXPECT_TRUE(after_kill.at(name) == content || after_kill.at(name) == "new a, whole");
        } else {
            EXPECT_EQ(after_kill.at(name), content) << name;
        }
    }
    EXPECT_TRUE(TemporaryFileHolds(temporary_folder, "half of b"));

    // The next export removes the leftovers, and only those.
    fs::remove(song_b);
    WriteFile(song_b, "new b");
    WriteFile(temporary_folder / "notes.txt", "not the export's");
    WriteFile(library.Destination() / "7.tmp", "not the export's");
    TRecordingProgress progress;
    library.Export(progress);
    ASSERT_EQ(progress.Failure(), std::nullopt);
    EXPECT_EQ(library.Read("a.mp3"), "new a, whole");
    EXPECT_EQ(library.Read("b.mp3"), "new b");
    auto left = FileContents(temporary_folder);
    EXPECT_EQ(left.erase(kRecordFileName), 1u);  // the export's record of its copies stays
    EXPECT_EQ(left, (std::map<std::string, std::string>{{"notes.txt", "not the export's"}}));
    EXPECT_EQ(library.Read("7.tmp"), "not the export's");
}

}  // namespace

}  // namespace orvanta
