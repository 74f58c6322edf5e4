// The export onto a FAT volume, the player's file system: Name.bin names each
// copy as the volume does.

#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "FatTest.h"

namespace {

using FatExportTest = FatTest;

TEST_F(FatExportTest, NameBinHoldsTheShortNameOfEachCopy) {
    TExportLibrary library;
    library.AddSongWithFile(9, "Sea", "Season of the Witch.mp3", "song");
    TRecordingProgress progress;
    library.Export(progress, volume->Folder());
    ASSERT_EQ(progress.Failure(), std::nullopt);
    EXPECT_EQ(ReadFile(*volume / "Name.bin"), Hex("00 00 00 01 | 00 00 00 09 | 00 00 00 0C | "
                                                  "53 45 41 53 4F 4E 7E 31 2E 4D 50 33"));
}

}  // namespace
