// A collection of several formats, imported by orvanta-cli and exported by it
// onto a FAT volume: the songs that are not MP3 reach it converted, and
// Name.bin names each copy by the short name that mtools reads on the image.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "FatTest.h"
#include "support/AudioFixtures.h"
#include "support/CliProcess.h"
#include "support/Mp3Maker.h"

namespace orvanta {

namespace {

using FatConversionTest = FatTest;

TEST_F(FatConversionTest, AMixedCollectionReachesThePlayerAsMp3Copies) {
    TCliSandbox sandbox;
    const auto music = sandbox.Folder("music");
    WriteFile(music / "Plain Song.mp3", MakeMp3({}));
    struct TSource {
        const char* FileName;
        const char* Codec;
    };
    for (const auto& [file_name, codec] : {TSource{"Long Flac Name.flac", "flac"}, TSource{"aac.m4a", "aac"},
                                           TSource{"opus.opus", "libopus"}, TSource{"vorbis.ogg", "libvorbis"},
                                           TSource{"Wave File.wav", "pcm_s16le"}, TSource{"plain song.flac", "flac"}})
        ASSERT_TRUE(MakeTone(music / file_name, {.Codec = codec, .Seconds = 1, .Tags = {}, .Options = {}}));
    const TCliResult added = sandbox.Run({"add-folder", "music"});
    ASSERT_EQ(added.ExitCode, 0) << added.Err;
    const TCliResult exported = sandbox.Run({"export", volume->Folder()});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Err;

    const auto records = NameRecords(ReadFile(*volume / "Name.bin"));
    const auto on_image = volume->ShortNamesOnImage();
    // "plain song.flac" meets the MP3 song's name as FAT compares names.
    const std::set<std::string> copies = {"Plain Song.mp3", "Long Flac Name.mp3", "aac.mp3", "opus.mp3", "vorbis.mp3",
                                          "Wave File.mp3",  "plain song.flac.mp3"};
    std::set<std::string> listed;
    for (const auto& [id, short_name] : records) listed.insert(short_name);
    std::set<std::string> expected;
    for (const auto& copy : copies) {
        ASSERT_EQ(on_image.count(copy), 1u) << copy;
        expected.insert(on_image.at(copy));
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(on_image.count("Long Flac Name.flac"), 0u);
}

}  // namespace

}  // namespace orvanta
