// The copy of one song, whether a copy may stay, and the short name of the
// copy.

#include <fcntl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "ExportFixture.h"
#include "device_export/SongCopy.h"
#include "platform/VolumeKind.h"

namespace orvanta {

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// The fixed seed gives the same bytes in every run, so a failure can be repeated. Varied content
// makes a block that is lost, doubled or out of place show up in the comparison.
std::string RandomBytes(std::size_t Count) {
    std::mt19937 random(42);
    std::string bytes(Count, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// The returned object takes over the descriptor. A failed open is not checked here, so the folder
// of Path must exist.
TFileDescriptor CreateEmpty(const std::string& Path) {
    return TFileDescriptor(::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

TEST(CopySongTest, CopiesTheWholeContentAndTheModificationTime) {
    TempDir dir;
    // Larger than one block of the copy by blocks, and not a multiple of it.
    const std::string content = RandomBytes(3 * 1024 * 1024 + 123);
    WriteFile(dir / "song.mp3", content);
    // 400 days back, a time that a newly written copy could not have by chance. The test then asks
    // for the exact time, not just one within two seconds.
    const auto song_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    std::filesystem::last_write_time(dir / "song.mp3", song_time);
    CopySong(OpenSong((dir / "song.mp3").string()), (dir / "song.mp3").string(),
             CreateEmpty((dir / "copy.mp3").string()), (dir / "copy.mp3").string());
    EXPECT_EQ(ReadFile(dir / "copy.mp3"), content);
    EXPECT_EQ(std::filesystem::last_write_time(dir / "copy.mp3"), song_time);
}

TEST(CopySongTest, MissingSongIsReported) {
    TempDir dir;
    EXPECT_THAT([&] { OpenSong((dir / "gone.mp3").string()); },
                ThrowsMessage<EExportError>("Cannot open the song file \"" + (dir / "gone.mp3").string() +
                                            "\". No such file or directory"));
}

TEST(CopySongTest, FullDriveIsReportedWithTheCopysName) {
    TempDir dir;
    WriteFile(dir / "song.mp3", RandomBytes(4096));
    EXPECT_THAT(
        [&] {
            // /dev/full opens normally but fails each write with ENOSPC, so no volume has to be
            // filled. The path passed beside it names no real file: the message must take the name
            // from this argument and not from the descriptor.
            CopySong(OpenSong((dir / "song.mp3").string()), (dir / "song.mp3").string(),
                     TFileDescriptor(::open("/dev/full", O_WRONLY | O_CLOEXEC)), "/player/song.mp3");
        },
        ThrowsMessage<EExportError>(HasSubstr("\"/player/song.mp3\". No space left on device")));
}

struct TCopyCase {
    const char* Name;
    off_t CopySize;
    long long CopyNanoseconds;  // the copy's time less the song's
    bool Stays;
};

// GoogleTest finds this by the namespace of TCopyCase and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const TCopyCase& Case, std::ostream* Out) { *Out << Case.Name; }

class UnchangedCopy : public ::testing::TestWithParam<TCopyCase> {};

// A song of 1,000 bytes changed at 1,000,000,000.5 s.
TEST_P(UnchangedCopy, NeedsTheSizeAndTheTimeWithinTwoSeconds) {
    struct stat song {};
    song.st_mode = S_IFREG | 0644;
    song.st_size = 1000;
    song.st_mtim = {1'000'000'000, 500'000'000};
    // Starting from the song's own values leaves size and time as the only differences.
    struct stat copy = song;
    copy.st_size = GetParam().CopySize;
    // One count of nanoseconds lets the offset carry across the second: 1,000,000,000.5 s less
    // 2,000,000,001 ns becomes 999,999,998 s and 499,999,999 ns. Both parts stay in range for a
    // timespec.
    const long long nanoseconds =
        1'000'000'000LL * song.st_mtim.tv_sec + song.st_mtim.tv_nsec + GetParam().CopyNanoseconds;
    copy.st_mtim = {static_cast<time_t>(nanoseconds / 1'000'000'000), static_cast<long>(nanoseconds % 1'000'000'000)};
    EXPECT_EQ(IsUnchangedCopy(song, copy), GetParam().Stays);
}

// Exactly two seconds either way still passes, one nanosecond more does not, so comparing whole
// seconds alone would not be enough. The shorter copy has the song's exact time, which leaves the
// size to decide.
INSTANTIATE_TEST_SUITE_P(Cases, UnchangedCopy,
                         // The boundaries of the rule; what an export makes of it is in ChangedOnlyTest.
                         ::testing::Values(TCopyCase{"TwoSecondsEarlier", 1000, -2'000'000'000LL, true},
                                           TCopyCase{"TwoSecondsLater", 1000, 2'000'000'000LL, true},
                                           TCopyCase{"MoreThanTwoSecondsEarlier", 1000, -2'000'000'001LL, false},
                                           TCopyCase{"MoreThanTwoSecondsLater", 1000, 2'000'000'001LL, false},
                                           TCopyCase{"OneByteShorter", 999, 0, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ShortNameTest, PathIsUnchangedWhereTheFileSystemKeepsNoShortNames) {
    TempDir dir;
    WriteFile(dir / "Season of the Witch.mp3", "x");
    const std::string path = (dir / "Season of the Witch.mp3").string();
    // A precondition: the temporary folder must not lie on a FAT volume. This name is too long for
    // the 8.3 form and has spaces, so a short name there would differ from it.
    EXPECT_FALSE(IsFatVolume(path));
    EXPECT_EQ(GetShortName(path), path);
}

}  // namespace

}  // namespace orvanta
