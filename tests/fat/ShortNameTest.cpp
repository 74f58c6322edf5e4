// The short names that the kernel keeps on a FAT volume, as the export asks
// for them: one question per file, one reader kept for the whole folder.

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "FatTest.h"
#include "device_export/CreateDB.h"
#include "device_export/SongCopy.h"
#include "platform/ShortNames.h"
#include "platform/VolumeKind.h"

namespace orvanta {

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

TEST_F(ShortNameTest, OtherCasesAndShortNamesFindTheFileTheyName) {
    WriteFile(*volume / "Season of the Witch.mp3", "1");
    TShortNames names(volume->Folder());
    EXPECT_EQ(names.ShortName("SEASON OF THE WITCH.MP3"), "SEASON~1.MP3");
    EXPECT_EQ(names.ShortName("season~1.mp3"), "SEASON~1.MP3");
    EXPECT_THROW(names.ShortName("absent.mp3"), Exception);
}

TEST_F(ShortNameTest, KeptNamesFollowFilesDeletedAndMadeAgain) {
    auto names = std::make_unique<TShortNames>(volume->Folder());
    WriteFile(*volume / "Season of the Witch.mp3", "1");
    WriteFile(*volume / "Season in the Sun.mp3", "2");
    WriteFile(*volume / "Season Three.mp3", "3");
    EXPECT_EQ(names->ShortName("Season in the Sun.mp3"), "SEASON~2.MP3");
    EXPECT_EQ(names->ShortName("Season Three.mp3"), "SEASON~3.MP3");

    // Made again after both tails were freed, it takes the first one.
    std::filesystem::remove(*volume / "Season of the Witch.mp3");
    std::filesystem::remove(*volume / "Season in the Sun.mp3");
    WriteFile(*volume / "Season in the Sun.mp3", "made again");
    EXPECT_EQ(names->ShortName("Season in the Sun.mp3"), "SEASON~1.MP3");
    // Deleted by its short name, renamed away, and made again in another case.
    std::filesystem::remove(*volume / "SEASON~3.MP3");
    WriteFile(*volume / "Season Four.mp3", "4");
    std::filesystem::rename(*volume / "Season in the Sun.mp3", *volume / "Season Five.mp3");
    WriteFile(*volume / "SEASON THREE.mp3", "3 again");
    WriteFile(*volume / "Season in the Sun.mp3", "again");
    // A file renamed over another keeps that one's entry and short name.
    WriteFile(*volume / "replacement", "replaced");
    const std::string four = names->ShortName("Season Four.mp3");
    std::filesystem::rename(*volume / "replacement", *volume / "Season Four.mp3");

    const std::map<std::string, std::string> asked{
        {"Season Four.mp3", names->ShortName("Season Four.mp3")},
        {"Season Five.mp3", names->ShortName("Season Five.mp3")},
        {"SEASON THREE.mp3", names->ShortName("SEASON THREE.mp3")},
        {"Season in the Sun.mp3", names->ShortName("Season in the Sun.mp3")},
    };
    EXPECT_EQ(asked.at("Season Four.mp3"), four);
    names.reset();  // the folder is no longer open: the volume can be unmounted
    const auto on_image = volume->ShortNamesOnImage();
    for (const auto& [name, short_name] : asked) {
        ASSERT_EQ(on_image.count(name), 1u) << name;
        EXPECT_EQ(short_name, on_image.at(name)) << name;
    }
}

TEST_F(ShortNameTest, NamesMadeLaterAreFoundWhereverTheyLand) {
    // Sixty entries fill several clusters of the folder.
    auto names = std::make_unique<TShortNames>(volume->Folder());
    std::map<std::string, std::string> asked;
    for (int i = 0; i < 60; ++i) {
        const std::string name = "Track number " + std::to_string(i) + ".mp3";
        WriteFile(*volume / name, "x");
        asked[name] = names->ShortName(name);
    }
    // New entries take the places of deleted ones, before the last one read.
    for (int i = 0; i < 10; ++i) std::filesystem::remove(*volume / ("Track number " + std::to_string(i) + ".mp3"));
    asked.erase(asked.begin(), asked.end());
    for (int i = 10; i < 60; ++i) asked["Track number " + std::to_string(i) + ".mp3"] = "";
    for (int i = 0; i < 15; ++i) {
        const std::string name = "Later track " + std::to_string(i) + ".mp3";
        WriteFile(*volume / name, "y");
        asked[name] = names->ShortName(name);
    }
    for (auto& [name, short_name] : asked)
        if (short_name.empty()) short_name = names->ShortName(name);

    names.reset();  // the folder is no longer open: the volume can be unmounted
    const auto on_image = volume->ShortNamesOnImage();
    EXPECT_EQ(on_image.size(), asked.size());
    for (const auto& [name, short_name] : asked) {
        ASSERT_EQ(on_image.count(name), 1u) << name;
        EXPECT_EQ(short_name, on_image.at(name)) << name;
    }
}

}  // namespace

}  // namespace orvanta
