// The copy of one song and the short name of the copy.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

}  // namespace
