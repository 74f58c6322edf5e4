// The export of songs that are not MP3: converted on their way, named after
// their files, listed in the index as any other song, left as they are by a
// changed-only export while their source and quality stay, and a source that
// cannot be decoded failing the export by its name.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "device_export/CopyNames.h"
#include "device_export/DestinationFolder.h"
#include "device_export/ExportPlan.h"
#include "device_export/PlayerRecord.h"
#include "device_export/SpaceCheck.h"
#include "platform/MediaLength.h"
#include "support/AudioFixtures.h"
#include "support/Mp3Maker.h"
#include "tags/ID3Engine.h"
#include "tests/device_export/ExportFixture.h"

namespace orvanta {

namespace {

using ::testing::HasSubstr;

constexpr double kSeconds = 1.5;

struct TStatus {
    ino_t Inode = 0;
    std::int64_t Time = 0;
    std::int64_t Size = 0;
};

TStatus StatusOf(const std::filesystem::path& Path) {
    struct stat status {};
    EXPECT_EQ(::stat(Path.c_str(), &status), 0) << Path;
    return {status.st_ino, status.st_mtim.tv_sec, status.st_size};
}

class ConversionExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        library.AddName("Genre", 1, "Jazz");
        library.AddName("Artist", 1, "Band");
        library.AddName("Album", 1, "Tones");
    }

    // A tone of kSeconds in the song folder, in the library as song Id.
    void AddTone(int Id, const std::string& Title, const std::string& FileName, const std::string& Codec) {
        ASSERT_TRUE(MakeTone(library.SongFolder() + FileName,
                             {.Codec = Codec, .Seconds = kSeconds, .Tags = {}, .Options = {}}));
        library.AddSong({Id, 1, 1, 1, "4", 1, Title, FileName, library.SongFolder()});
    }

    std::filesystem::path OnPlayer(const std::string& Name) const { return library.Destination() / Name; }

    TPlayerRecord Record() const {
        return TPlayerRecord::Parse(library.Read(std::string(kTemporaryFolderName) + "/" + kRecordFileName));
    }

    TExportLibrary library;
};

TEST(CopyNames, ConvertedCopiesTakeTheMp3NameUnlessAnotherCopyHasIt) {
    struct TCase {
        std::vector<std::string> Songs;
        std::vector<std::string> Copies;
    };
    const std::vector<TCase> cases = {
        {{"a.mp3", "b.flac", "c.OGG"}, {"a.mp3", "b.mp3", "c.mp3"}},
        // An MP3 song of that name, in any letter case, keeps it.
        {{"Song.MP3", "song.flac"}, {"Song.MP3", "song.flac.mp3"}},
        // Two songs to convert of one stem: neither takes the other's place.
        {{"x.flac", "X.opus", "y.wav"}, {"x.flac.mp3", "X.opus.mp3", "y.mp3"}},
    };
    for (const auto& c : cases) {
        TCopyNames names;
        for (const auto& song : c.Songs) names.Add(song);
        std::vector<std::string> copies;
        for (const auto& song : c.Songs) copies.push_back(names.Name(song));
        EXPECT_EQ(copies, c.Copies);
    }
}

TEST_F(ConversionExportTest, AMixedLibraryGoesOnThePlayerConvertedWhereNeeded) {
    library.AddSongWithFile(1, "Mp3 Song", "plain.mp3", MakeMp3({}));
    AddTone(2, "Flac T\xEFtle", "flac.flac", "flac");
    AddTone(3, "Opus", "opus.opus", "libopus");
    AddTone(4, "Vorbis", "vorbis.ogg", "libvorbis");
    AddTone(5, "Aac", "aac.m4a", "aac");
    AddTone(6, "Wav", "wav.WAV", "pcm_s16le");
    // Its .mp3 name is taken by the MP3 song above.
    AddTone(7, "Clash", "plain.flac", "flac");
    const struct timespec times[2] = {{1000000000, 0}, {1234567890, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (library.SongFolder() + "flac.flac").c_str(), times, 0), 0);

    TRecordingProgress progress;
    library.Export(progress);
    ASSERT_FALSE(progress.Failure()) << *progress.Failure();
    EXPECT_THAT(progress.Events(), ::testing::Contains("Label Converting: flac.flac (3 of 6)"));

    const std::vector<std::string> copies = {"flac.mp3", "opus.mp3", "vorbis.mp3",
                                             "aac.mp3",  "wav.mp3",  "plain.flac.mp3"};
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy);
        ASSERT_TRUE(library.Exists(copy));
        // Within the upper bound that the space check counts.
        EXPECT_LE(static_cast<std::uint64_t>(StatusOf(OnPlayer(copy)).Size),
                  ConvertedSizeBound(1, TMp3Quality::Default()));
    }
    EXPECT_EQ(library.Read("plain.mp3"), MakeMp3({}));
    for (const auto* source : {"flac.flac", "opus.opus", "vorbis.ogg", "aac.m4a", "wav.WAV", "plain.flac"})
        EXPECT_FALSE(library.Exists(source)) << source;
    EXPECT_TRUE(library.OnlyTheRecordLeft());

    // Name.bin names each song's copy; in title order: Aac, Clash, Flac, Mp3, Opus, Vorbis, Wav.
    EXPECT_EQ(library.Read("Name.bin"), Field(7) + Field(5) + TextField("aac.mp3") + Field(7) +
                                            TextField("plain.flac.mp3") + Field(2) + TextField("flac.mp3") + Field(1) +
                                            TextField("plain.mp3") + Field(3) + TextField("opus.mp3") + Field(4) +
                                            TextField("vorbis.mp3") + Field(6) + TextField("wav.mp3"));

    // The copy: the source's length, the library's texts, the source's time.
    TMpg123MediaLength media;
    EXPECT_NEAR(static_cast<double>(MeasureLength(media, OnPlayer("flac.mp3").string())), kSeconds * 1000,
                (1152.0 + 576 + 1152) * 1000 / 44100 + 1);
    TID3Engine engine;
    engine.SetFileName(OnPlayer("flac.mp3").string());
    engine.SetActive(true);
    EXPECT_EQ(engine.Title(), "Flac T\xEFtle");
    EXPECT_EQ(engine.Artist(), "Band");
    EXPECT_EQ(engine.Album(), "Tones");
    EXPECT_EQ(engine.Genre(), "Jazz");
    EXPECT_EQ(engine.Track(), "4");
    engine.SetActive(false);
    EXPECT_EQ(StatusOf(OnPlayer("flac.mp3")).Time, 1234567890);

    // The record knows each converted copy by its source and quality.
    const TPlayerRecord record = Record();
    ASSERT_EQ(record.State(), TPlayerRecord::TState::Read);
    int converted = 0;
    for (const auto& copy : record.Copies()) {
        if (!copy.Source) continue;
        ++converted;
        if (copy.Name == "flac.mp3") {
            EXPECT_EQ(copy.Source->Path, library.SongFolder() + "flac.flac");
            EXPECT_EQ(copy.Source->ModificationTime, 1234567890);
            EXPECT_EQ(copy.Source->Quality, "V2");
        }
    }
    EXPECT_EQ(converted, 6);
}

TEST_F(ConversionExportTest, ChangedOnlyLeavesAConvertedCopyWhileItsSourceAndQualityStay) {
    AddTone(1, "Kept", "kept.flac", "flac");
    AddTone(2, "Touched", "touched.flac", "flac");
    TRecordingProgress first;
    library.Export(first);
    ASSERT_FALSE(first.Failure()) << *first.Failure();
    const TStatus kept = StatusOf(OnPlayer("kept.mp3"));
    const TStatus touched = StatusOf(OnPlayer("touched.mp3"));

    const struct timespec times[2] = {{1000000000, 0}, {1500000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (library.SongFolder() + "touched.flac").c_str(), times, 0), 0);
    TExportOptions changed_only;
    changed_only.ChangedOnly = true;
    {
        TDestinationFolder folder(library.DestinationFolder(), TDestinationFolder::TExamineOnly{});
        TSqliteDatabase database(library.DatabasePath());
        TExportPlanOptions options;
        options.ChangedOnly = true;
        const TExportPlan plan = MakeExportPlan(database, folder, options);
        EXPECT_EQ(PlanLines(plan)[1], "To convert: 1 song, about 28 KB");
        EXPECT_EQ(plan.Removals.size(), 0u);
    }
    TRecordingProgress second;
    library.Export(second, changed_only);
    ASSERT_FALSE(second.Failure()) << *second.Failure();
    EXPECT_EQ(StatusOf(OnPlayer("kept.mp3")).Inode, kept.Inode);
    EXPECT_NE(StatusOf(OnPlayer("touched.mp3")).Inode, touched.Inode);
    EXPECT_EQ(StatusOf(OnPlayer("touched.mp3")).Time, 1500000000);

    // Nothing changed since: nothing is converted; the kept copy's source
    // stays in the record across both exports.
    TRecordingProgress third;
    library.Export(third, changed_only);
    ASSERT_FALSE(third.Failure()) << *third.Failure();
    EXPECT_THAT(third.Events(), ::testing::Not(::testing::Contains(HasSubstr("Converting"))));
    EXPECT_EQ(StatusOf(OnPlayer("kept.mp3")).Inode, kept.Inode);

    // Another quality converts both anew.
    changed_only.Quality = *TMp3Quality::Parse("128");
    TRecordingProgress fourth;
    library.Export(fourth, changed_only);
    ASSERT_FALSE(fourth.Failure()) << *fourth.Failure();
    const auto events = fourth.Events();
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& Event) { return Event.starts_with("Label Converting: "); }),
              2);
    EXPECT_NE(StatusOf(OnPlayer("kept.mp3")).Inode, kept.Inode);
    const TPlayerRecord record = Record();
    for (const auto& copy : record.Copies()) {
        ASSERT_TRUE(copy.Source) << copy.Name;
        EXPECT_EQ(copy.Source->Quality, "128");
    }
}

TEST_F(ConversionExportTest, ASourceThatCannotBeDecodedFailsTheExportByItsName) {
    AddTone(1, "A Good", "good.flac", "flac");
    library.AddSongWithFile(2, "B Damaged", "damaged.flac", "fLaC but nothing a decoder takes");
    AddTone(3, "C Later", "later.flac", "flac");
    TRecordingProgress progress;
    library.Export(progress);
    ASSERT_TRUE(progress.Failure());
    EXPECT_THAT(*progress.Failure(), HasSubstr("\"" + library.SongFolder() + "damaged.flac\""));
    // As for a song that cannot be copied: the index stays the earlier one
    // (none here), no half-made copy is left, and the record names what is there.
    EXPECT_FALSE(library.Exists("Songs.bin"));
    EXPECT_FALSE(library.Exists("damaged.mp3"));
    EXPECT_TRUE(library.OnlyTheRecordLeft());
    const TPlayerRecord record = Record();
    for (const auto& copy : record.Copies()) EXPECT_TRUE(library.Exists(copy.Name)) << copy.Name;
}

TEST_F(ConversionExportTest, AStopWhileConvertingLeavesNoHalfMadeCopy) {
    for (int id = 1; id <= 6; ++id) AddTone(id, "Song " + std::to_string(id), std::to_string(id) + ".flac", "flac");
    TRecordingProgress progress;
    Thread1 job(progress, library.Library());
    progress.OnEvent = [&](const std::string& Event, int) {
        if (Event.starts_with("Label Converting: 2.flac")) job.Terminate();
    };
    TExportOptions options;
    options.Converters = 2;
    job.Start(library.DestinationFolder(), options);
    job.Wait();
    EXPECT_FALSE(progress.Ended());
    EXPECT_FALSE(library.Exists("Songs.bin"));
    EXPECT_TRUE(library.OnlyTheRecordLeft());
    const TPlayerRecord record = Record();
    for (const auto& copy : record.Copies()) EXPECT_TRUE(library.Exists(copy.Name)) << copy.Name;
}

}  // namespace

}  // namespace orvanta
