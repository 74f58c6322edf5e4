// The short names that the kernel keeps on a FAT volume, as the export asks
// for them.

#include <gtest/gtest.h>

#include "FatTest.h"
#include "device_export/CreateDB.h"
#include "device_export/SongCopy.h"
#include "platform/ShortPathName.h"

namespace {

using ShortNameTest = FatTest;

TEST_F(ShortNameTest, LongNamesGiveTheKernelsShortNames) {
    WriteFile(*volume / "Season of the Witch.mp3", "1");
    WriteFile(*volume / "Season in the Sun.mp3", "2");
    const std::string folder = volume->Folder();
    EXPECT_TRUE(IsFatVolume(folder));
    EXPECT_EQ(GetShortName(folder + "Season of the Witch.mp3"), folder + "SEASON~1.MP3");
    EXPECT_EQ(GetShortName(folder + "Season in the Sun.mp3"), folder + "SEASON~2.MP3");
    EXPECT_THROW(GetShortName(folder + "absent.mp3"), EExportError);
}

}  // namespace
