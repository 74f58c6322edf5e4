// The copy of one song and the short name of the copy.

#include <sys/mount.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "ExportFixture.h"
#include "device_export/SongCopy.h"
#include "platform/ShortPathName.h"

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

std::string RandomBytes(std::size_t Count) {
    std::mt19937 random(42);
    std::string bytes(Count, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

TEST(CopySongTest, CopiesTheWholeContentOverAnOlderFile) {
    TempDir dir;
    // Larger than one block of the copy by blocks, and not a multiple of it.
    const std::string content = RandomBytes(3 * 1024 * 1024 + 123);
    WriteFile(dir / "song.mp3", content);
    WriteFile(dir / "copy.mp3", RandomBytes(5 * 1024 * 1024));
    CopySong((dir / "song.mp3").string(), (dir / "copy.mp3").string());
    EXPECT_EQ(ReadFile(dir / "copy.mp3"), content);
}

TEST(CopySongTest, MissingSourceCreatesNoCopy) {
    TempDir dir;
    EXPECT_THAT([&] { CopySong((dir / "gone.mp3").string(), (dir / "copy.mp3").string()); },
                ThrowsMessage<EExportError>("Cannot open the song file \"" + (dir / "gone.mp3").string() +
                                            "\": No such file or directory"));
    EXPECT_FALSE(std::filesystem::exists(dir / "copy.mp3"));
}

TEST(CopySongTest, FileCopiedOntoItselfKeepsItsContent) {
    TempDir dir;
    WriteFile(dir / "song.mp3", "the song");
    CopySong((dir / "song.mp3").string(), (dir / "song.mp3").string());
    EXPECT_EQ(ReadFile(dir / "song.mp3"), "the song");
}

TEST(CopySongTest, FullDriveIsReportedWithTheCopysName) {
    TempDir dir;
    WriteFile(dir / "song.mp3", RandomBytes(4096));
    EXPECT_THAT([&] { CopySong((dir / "song.mp3").string(), "/dev/full"); },
                ThrowsMessage<EExportError>(HasSubstr("\"/dev/full\": No space left on device")));
}

TEST(ShortNameTest, PathIsUnchangedWhereTheFileSystemKeepsNoShortNames) {
    TempDir dir;
    WriteFile(dir / "Season of the Witch.mp3", "x");
    const std::string path = (dir / "Season of the Witch.mp3").string();
    EXPECT_FALSE(IsFatVolume(path));
    EXPECT_EQ(GetShortName(path), path);
}

// A small FAT volume in an image file, mounted for the test. Needs root,
// mkfs.vfat and a kernel that mounts vfat; the tests are skipped otherwise.
class FatVolumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "mounting a FAT image needs root";
        const std::string image = (FDir / "fat.img").string();
        FMountPoint = FDir / "mnt";
        std::filesystem::create_directory(FMountPoint);
        const std::string make = "truncate -s 4M '" + image + "' && mkfs.vfat '" + image + "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) GTEST_SKIP() << "mkfs.vfat is not available";
        const std::string mount = "mount -o loop -t vfat '" + image + "' '" + FMountPoint.string() + "' 2>/dev/null";
        if (std::system(mount.c_str()) != 0) GTEST_SKIP() << "this kernel cannot mount a FAT image";
        FMounted = true;
    }
    void TearDown() override {
        if (FMounted) ::umount(FMountPoint.c_str());
    }

    TempDir FDir;
    std::filesystem::path FMountPoint;
    bool FMounted = false;
};

TEST_F(FatVolumeTest, LongNamesGiveTheKernelsShortNames) {
    WriteFile(FMountPoint / "Season of the Witch.mp3", "1");
    WriteFile(FMountPoint / "Season in the Sun.mp3", "2");
    const std::string folder = FMountPoint.string() + "/";
    EXPECT_TRUE(IsFatVolume(folder));
    EXPECT_EQ(GetShortName(folder + "Season of the Witch.mp3"), folder + "SEASON~1.MP3");
    EXPECT_EQ(GetShortName(folder + "Season in the Sun.mp3"), folder + "SEASON~2.MP3");
    EXPECT_THROW(GetShortName(folder + "absent.mp3"), EExportError);
}

TEST_F(FatVolumeTest, NameBinHoldsTheShortNameOfEachCopy) {
    TExportLibrary library;
    WriteFile(std::filesystem::path(library.SongFolder()) / "Season of the Witch.mp3", "song");
    library.AddSong({9, 7, 5, 2, 3, 245, "Sea", "Season of the Witch.mp3", library.SongFolder()});
    TRecordingProgress progress;
    Thread1 job(progress, library.Library());
    job.Start(FMountPoint.string());
    job.Wait();
    ASSERT_EQ(progress.Failure(), std::nullopt);
    EXPECT_EQ(ReadFile(FMountPoint / "Name.bin"), Hex("00 00 00 01 | 00 00 00 09 | 00 00 00 0C | "
                                                      "53 45 41 53 4F 4E 7E 31 2E 4D 50 33"));
}

}  // namespace
