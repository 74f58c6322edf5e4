// The formats other than MP3, read through TagLib: the five texts as UTF-8,
// the track's leading number, the length from the stream's sample count
// (truncated, as the MP3 length is), WAV's ID3v2 chunk before its INFO list,
// video in MP4, and damaged files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <taglib/id3v2tag.h>
#include <taglib/wavfile.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/AudioFixtures.h"
#include "support/Raises.h"
#include "support/TempDir.h"
#include "tags/OtherFormats.h"

namespace orvanta {

namespace {

using ::testing::HasSubstr;

// Makes small audio files, reads them back with ReadOtherFormat and compares texts, track, length
// and the video flag. Most files come from ffmpeg through MakeTone or RunFfmpeg; the Monkey's
// Audio file is assembled from bytes. The table-driven test runs the same tone and tags through
// each format in FormatCases, and the tests after it cover what one format or a bad file does
// differently. The tests work in temporary folders of their own. The titles hold characters beyond
// ASCII, and "№" is beyond Latin-1 too, so a reader that does not return UTF-8 fails.
const std::vector<std::pair<std::string, std::string>> SongTags = {
    {"title", "Tïtle №1"}, {"artist", "Ärtist"}, {"album", "Album"}, {"genre", "Jazz"}, {"track", "3/12"}};

// 66,176 samples at 44.1 kHz: 1,500.6 ms, which a length rounded instead of
// truncated gives as 1,501.
constexpr double ToneSeconds = 1.50059;

// One format to encode and read back: how ffmpeg is to write it, and the length expected from the
// reader.
struct TFormatCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* Name;
    const char* FileName;
    TOtherFormat Format;
    const char* Codec;
    // Extra ffmpeg arguments; AIFF needs one to have the tags written as ID3v2.
    std::vector<std::string> Options;
    std::int64_t LengthMs;
    std::int64_t Tolerance;  // 0 where the format counts its samples
};

// The file extension and the codec are separate matters: FLAC appears both in its own container
// and in Ogg, and MP4 is read under two extensions and with two codecs. The lossy codecs get wider
// tolerances, since they work in blocks and may add samples at either end.
const TFormatCase FormatCases[] = {
    {"Flac", "song.flac", TOtherFormat::Flac, "flac", {}, 1500, 0},
    {"OggFlac", "song.oga", TOtherFormat::Ogg, "flac", {}, 1500, 0},
    {"OggVorbis", "song.ogg", TOtherFormat::Ogg, "libvorbis", {}, 1500, 1},
    {"Opus", "song.opus", TOtherFormat::Opus, "libopus", {}, 1500, 25},
    {"Aac", "song.m4a", TOtherFormat::Mp4, "aac", {}, 1500, 50},
    {"Alac", "song.m4a", TOtherFormat::Mp4, "alac", {}, 1500, 1},
    {"Mp4AudioOnly", "song.mp4", TOtherFormat::Mp4, "aac", {}, 1500, 50},
    {"Wav", "song.wav", TOtherFormat::Wav, "pcm_s16le", {}, 1500, 0},
    {"Aiff", "song.aiff", TOtherFormat::Aiff, "pcm_s16be", {"-write_id3v2", "1"}, 1500, 0},
    {"Wma", "song.wma", TOtherFormat::Wma, "wmav2", {}, 1500, 60},
    {"WavPack", "song.wv", TOtherFormat::WavPack, "wavpack", {}, 1500, 0},
};

// Holds no state. Plain tests below use the same suite name without a clash, because the
// parameterised ones are registered with the prefix "Formats/".
class OtherFormatRead : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(OtherFormatRead, GivesTheTextsTrackAndLength) {
    const TFormatCase& format = GetParam();
    TempDir dir;
    const auto path = dir / format.FileName;
    ASSERT_TRUE(MakeTone(path, {format.Codec, ToneSeconds, 44100, 2, 1000, SongTags, format.Options}));

    const TOtherFormatSong song = ReadOtherFormat(path.string(), format.Format);
    EXPECT_EQ(song.Title, "Tïtle №1");
    EXPECT_EQ(song.Artist, "Ärtist");
    EXPECT_EQ(song.Album, "Album");
    EXPECT_EQ(song.Genre, "Jazz");
    // The tag says "3/12"; the total after the slash is dropped.
    EXPECT_EQ(song.Track, "3");
    // The difference counts in both directions. With a tolerance of 0 this demands exactly 1500,
    // so a length rounded to 1501 fails.
    EXPECT_LE(std::abs(song.LengthMs - format.LengthMs), format.Tolerance) << "length " << song.LengthMs;
    EXPECT_FALSE(song.Video);
}

INSTANTIATE_TEST_SUITE_P(Formats, OtherFormatRead, ::testing::ValuesIn(FormatCases),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST(OtherFormatOf, TakesTheExtensionInAnyCase) {
    struct TCase {
        const char* FileName;
        std::optional<TOtherFormat> Format;
    };
    // Only what follows the last dot of the file's own name counts: "o.flac.bak" and
    // "dir.flac/q.txt" have no format, nor has "flac" without a dot or "p." with nothing after it.
    // MP3 gives nullopt because it is not read here.
    const TCase cases[] = {
        {"a.flac", TOtherFormat::Flac},  {"B.FLAC", TOtherFormat::Flac}, {"c.Ogg", TOtherFormat::Ogg},
        {"d.oga", TOtherFormat::Ogg},    {"e.opus", TOtherFormat::Opus}, {"f.M4A", TOtherFormat::Mp4},
        {"g.mp4", TOtherFormat::Mp4},    {"h.wav", TOtherFormat::Wav},   {"i.aif", TOtherFormat::Aiff},
        {"j.AIFF", TOtherFormat::Aiff},  {"k.wma", TOtherFormat::Wma},   {"l.ape", TOtherFormat::Monkeys},
        {"m.Wv", TOtherFormat::WavPack}, {"n.mp3", std::nullopt},        {"o.flac.bak", std::nullopt},
        {"flac", std::nullopt},          {"p.", std::nullopt},           {"dir.flac/q.txt", std::nullopt},
    };
    for (const TCase& c : cases) EXPECT_EQ(OtherFormatOf(c.FileName), c.Format) << c.FileName;
}

TEST(OtherFormatRead, WavTakesItsId3v2ChunkBeforeItsInfoList) {
    TempDir dir;
    const auto path = dir / "song.wav";
    ASSERT_TRUE(MakeTone(
        path,
        {"pcm_s16le", 0.5, 44100, 2, 1000, {{"title", "Info Title"}, {"artist", "Info Artist"}, {"track", "4"}}, {}}));
    // Confirms that the INFO list is there and is read, before a second source of texts is added.
    EXPECT_EQ(ReadOtherFormat(path.string(), TOtherFormat::Wav).Title, "Info Title");
    {
        // An ID3v2 chunk that holds the title only.
        TagLib::RIFF::WAV::File file(path.c_str());
        file.ID3v2Tag()->setTitle(TagLib::String("ID3 Title", TagLib::String::UTF8));
        // StripNone keeps the INFO list in the file; if it were stripped, there would be no artist
        // or track left to fall back on.
        ASSERT_TRUE(file.save(TagLib::RIFF::WAV::File::ID3v2, TagLib::File::StripNone));
    }
    const TOtherFormatSong song = ReadOtherFormat(path.string(), TOtherFormat::Wav);
    // The choice is made field by field: the title comes from the ID3v2 chunk, while the artist
    // and track it lacks still come from the INFO list.
    EXPECT_EQ(song.Title, "ID3 Title");
    EXPECT_EQ(song.Artist, "Info Artist");
    EXPECT_EQ(song.Track, "4");
}

TEST(OtherFormatRead, Mp4WithAVideoTrackIsVideoAndCoverArtIsNot) {
    TempDir dir;
    const std::string cover = (dir / "cover.png").string();
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "color=c=red:s=32x32:d=1", "-frames:v", "1", cover}));
    const std::string tone = "sine=frequency=1000:duration=0.5";
    const std::string with_cover = (dir / "cover.m4a").string();
    // The picture goes in as a video stream, but the attached_pic disposition makes ffmpeg store
    // it as cover art instead of a track.
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", tone, "-i", cover, "-map", "0:a", "-map", "1:v", "-c:a", "aac", "-c:v",
                           "copy", "-disposition:v", "attached_pic", with_cover}));
    const std::string film = (dir / "film.mp4").string();
    // A real video track beside the same tone, so the two files differ in what the Video flag has
    // to tell apart.
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", tone, "-f", "lavfi", "-i", "testsrc=s=64x48:d=0.5", "-c:a", "aac",
                           "-c:v", "mpeg4", film}));

    EXPECT_FALSE(ReadOtherFormat(with_cover, TOtherFormat::Mp4).Video);
    const TOtherFormatSong video = ReadOtherFormat(film, TOtherFormat::Mp4);
    EXPECT_TRUE(video.Video);
    EXPECT_GT(video.LengthMs, 0);
}

TEST(OtherFormatRead, MonkeysAudioMadeByteByByte) {
    TempDir dir;
    const auto path = dir / "song.ape";
    // ffmpeg can decode this format but not encode it, so the expected values below have to match
    // those built into the fixture.
    WriteFile(path, MonkeysAudioFile());
    const TOtherFormatSong song = ReadOtherFormat(path.string(), TOtherFormat::Monkeys);
    EXPECT_EQ(song.Title, "Ape Tïtle");
    EXPECT_EQ(song.Artist, "Ape Artist");
    EXPECT_EQ(song.Album, "Ape Album");
    EXPECT_EQ(song.Genre, "Rock");
    EXPECT_EQ(song.Track, "7");
    EXPECT_EQ(song.LengthMs, 2000);
}

TEST(OtherFormatRead, DamagedOrMissingFileRaisesAnErrorNamingIt) {
    TempDir dir;
    const auto flac = dir / "damaged.flac";
    ASSERT_TRUE(MakeTone(flac, {"flac", 0.5, 44100, 2, 1000, SongTags, {}}));
    std::string bytes = ReadFile(flac);
    // The first four bytes stay, so the file still passes for FLAC by its signature and the
    // failure has to come from what follows. The noise depends on the index alone and is the same
    // in each run.
    for (std::size_t i = 4; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);  // "fLaC", then noise
    WriteFile(flac, bytes);
    WriteFile(dir / "empty.opus", "");
    ASSERT_TRUE(MakeTone(dir / "song.flac", {"flac", 0.5, 44100, 2, 1000, {}, {}}));
    // A sound file under the wrong format: the format passed in decides how it is read, and the
    // content does not override it.
    std::filesystem::copy_file(dir / "song.flac", dir / "really-flac.wma");

    const struct {
        std::string FileName;
        TOtherFormat Format;
        const char* Why;
    } cases[] = {
        {"damaged.flac", TOtherFormat::Flac, "cannot be read as FLAC"},
        {"empty.opus", TOtherFormat::Opus, "the file is empty"},
        {"really-flac.wma", TOtherFormat::Wma, "cannot be read as WMA"},
        {"missing.flac", TOtherFormat::Flac, "No such file or directory"},
        {"", TOtherFormat::Flac, "it is not a regular file"},  // the folder itself
    };
    // The message must name the full path and give the reason, which differs for an empty file, a
    // missing one, a folder and unreadable content.
    for (const auto& c : cases) {
        const std::string path = (dir / c.FileName).string();
        const auto error = Raised<EOtherFormatError>([&] { ReadOtherFormat(path, c.Format); });
        // Without an exception there is no error to look into, so the test has to stop here before
        // the message is used.
        ASSERT_TRUE(error) << c.FileName;
        EXPECT_THAT(error->what(), HasSubstr("Cannot read \"" + path + "\". "));
        EXPECT_THAT(error->what(), HasSubstr(c.Why));
    }
}

}  // namespace

}  // namespace orvanta
