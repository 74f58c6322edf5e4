// One song converted to MP3: read back by libmpg123 it has the source's
// length (within one frame, plus the encoder's delay and padding), rate and
// channels as the rules give them, and the source's tone; it carries the tag
// texts given, an Info frame and the source's modification time. A source
// that cannot be decoded fails naming itself and leaves no copy.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Mp3Check.h"
#include "convert/ConvertError.h"
#include "convert/Mp3Encoder.h"
#include "convert/SongConverter.h"
#include "platform/MediaLength.h"
#include "support/AudioFixtures.h"
#include "support/Raises.h"
#include "support/TempDir.h"
#include "tags/ID3Engine.h"

namespace orvanta {

namespace {

using ::testing::HasSubstr;

constexpr double Seconds = 1.5;

// One source format and what its copy must look like. Name becomes part of the test's name, so it
// must be unique and hold only letters, digits and underscores. Options are extra ffmpeg arguments
// for making the source.
struct TSourceCase {
    const char* Name;
    const char* FileName;
    const char* Codec;
    int Rate;
    int Channels;
    std::vector<std::string> Options;
    long CopyRate;
    int CopyChannels;
    double Gain;  // of the tone in the copy's channels
};

// Sources whose rate MPEG-1 Layer III lacks show the resampling: 96000 and 16000 go to 48000, and
// 22050 goes to 44100. The tone is the same in every channel, so in the 5.1 case the front, centre
// and surround parts add up to 1 + 2 * 0.707 = 2.414 times its amplitude.
const TSourceCase SourceCases[] = {
    {"Flac", "song.flac", "flac", 44100, 2, {}, 44100, 2, 1.0},
    {"Flac96kHz24Bit",
     "song.flac",
     "flac",
     96000,
     2,
     {"-sample_fmt", "s32", "-bits_per_raw_sample", "24"},
     48000,
     2,
     1.0},
    // Each side gets its front channel, and the centre and its surround
    // channel at -3 dB; the low frequencies are left out.
    {"Flac51", "song.flac", "flac", 48000, 6, {}, 48000, 2, 1 + 2 * std::sqrt(0.5)},
    {"OpusMono", "song.opus", "libopus", 48000, 1, {}, 48000, 1, 1.0},
    {"Wav22kHz", "song.wav", "pcm_s16le", 22050, 2, {}, 44100, 2, 1.0},
    {"WavFloat32kHz", "song.wav", "pcm_f32le", 32000, 2, {}, 32000, 2, 1.0},
    {"Vorbis", "song.ogg", "libvorbis", 44100, 2, {}, 44100, 2, 1.0},
    {"Aac", "song.m4a", "aac", 48000, 2, {}, 48000, 2, 1.0},
    {"Wma", "song.wma", "wmav2", 44100, 2, {}, 44100, 2, 1.0},
    {"WavPack16kHz", "song.wv", "wavpack", 16000, 1, {}, 48000, 1, 1.0},
};

class SongConversion : public ::testing::TestWithParam<TSourceCase> {};

// Makes one source, gives it an old time, converts it once, and then checks the same copy from
// several sides: decoded audio, Info frame, measured length, tag and file time. The rate and
// channel checks are assertions because later lines index the samples and divide by these values.
TEST_P(SongConversion, CopyHasTheSourcesLengthToneTagAndTime) {
    const TSourceCase& source = GetParam();
    TempDir dir;
    const auto song = dir / source.FileName;
    ASSERT_TRUE(MakeTone(song, {source.Codec, Seconds, source.Rate, source.Channels, 1000, {}, source.Options}));
    // The first entry is the access time and the second the modification time. The half second in
    // the latter shows that the copy keeps the fraction and not just whole seconds. The times are
    // set before the conversion, which has to find them on the source.
    const struct timespec old_times[2] = {{1000000000, 0}, {1234567890, 500000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, song.c_str(), old_times, 0), 0);
    const auto copy = dir / "copy.mp3";

    ConvertToMp3(song.string(), {"T\xEFtle", "Artist", "Album", "Jazz", "3"}, TMp3Quality::Default(), copy.string());

    const TDecodedMp3 decoded = DecodeMp3(copy);
    ASSERT_EQ(decoded.Rate, source.CopyRate);
    ASSERT_EQ(decoded.Channels, source.CopyChannels);
    const TInfoFrame info = InfoFrameOf(copy);
    EXPECT_EQ(info.Kind, "Xing");
    const std::size_t samples = decoded.Samples[0].size();
    // At the MPEG-1 rates, the only ones expected of a copy, a frame holds 1152 samples per
    // channel, so the frame count written in the file must account for every decoded sample.
    EXPECT_EQ(info.Frames * 1152, samples);

    // The media length service reads the same length from the Info frame.
    TMpg123MediaLength media;
    const std::int64_t length = MeasureLength(media, copy.string());
    // In milliseconds: one frame, the delay and the padding, plus 1 for rounding. With a delay of
    // 576 and a padding of 1104 at 48000 Hz that is 2832 samples, or 59 ms, so 60 are allowed.
    const double slack = (1152.0 + info.Delay + info.Padding) * 1000 / static_cast<double>(source.CopyRate) + 1;
    EXPECT_LE(std::abs(static_cast<double>(length) - Seconds * 1000), slack) << "length " << length;
    // The frames hold the source's samples between the delay and the padding
    // (exactly for a lossless source; a lossy one's decoder has its own).
    EXPECT_NEAR(static_cast<double>(samples - static_cast<std::size_t>(info.Delay + info.Padding)),
                Seconds * static_cast<double>(source.CopyRate), 1152)
        << "delay " << info.Delay << ", padding " << info.Padding;

    for (int channel = 0; channel < decoded.Channels; ++channel) {
        const TToneFit fit = FitTone(decoded.Samples[static_cast<std::size_t>(channel)], decoded.Rate, 1000);
        EXPECT_NEAR(fit.Frequency, 1000, 1) << "channel " << channel;
        EXPECT_GT(fit.Correlation, 0.99) << "channel " << channel;
        // The level may differ by 1 dB either way, a factor of about 0.89 to 1.12. That is tight
        // enough to notice a lost channel in the 5.1 mix: without the centre the gain would be
        // 1.707 instead of 2.414, which is 3 dB too low.
        EXPECT_NEAR(20 * std::log10(fit.Amplitude / (ToneAmplitude * source.Gain)), 0, 1) << "channel " << channel;
    }

    TID3Engine engine;
    engine.SetFileName(copy.string());
    engine.SetActive(true);
    EXPECT_EQ(engine.Title(), "T\xEFtle");  // the library's Latin-1
    EXPECT_EQ(engine.Artist(), "Artist");
    EXPECT_EQ(engine.Album(), "Album");
    EXPECT_EQ(engine.Genre(), "Jazz");
    EXPECT_EQ(engine.Track(), "3");
    engine.SetActive(false);

    struct stat copied {};
    ASSERT_EQ(::stat(copy.c_str(), &copied), 0);
    EXPECT_EQ(copied.st_mtim.tv_sec, old_times[1].tv_sec);
    EXPECT_EQ(copied.st_mtim.tv_nsec, old_times[1].tv_nsec);
}

INSTANTIATE_TEST_SUITE_P(Sources, SongConversion, ::testing::ValuesIn(SourceCases),
                         [](const auto& test) { return std::string(test.param.Name); });

// The bitrate is worked out from the file itself, as its size over the playing time that the Info
// frame's count gives. Constant qualities must come close to their number, while variable ones
// have only to fall in order, V0 above V2 above V9.
TEST(SongConversion, QualitySetsTheBitrate) {
    TempDir dir;
    const auto song = dir / "song.flac";
    // Noise, whose bitrate a variable-rate encoder cannot save on.
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "anoisesrc=color=pink:duration=4:sample_rate=44100:amplitude=0.3",
                           "-ac", "2", "-c:a", "flac", song.string()}));
    const auto bitrate_of = [&](const char* Quality, const char* Kind) {
        const auto copy = dir / (std::string(Quality) + ".mp3");
        ConvertToMp3(song.string(), {}, *TMp3Quality::Parse(Quality), copy.string());
        const TInfoFrame info = InfoFrameOf(copy);
        EXPECT_EQ(info.Kind, Kind) << Quality;
        const double seconds = info.Frames * 1152.0 / 44100;
        // The size includes the tag and the Info frame, so the result lies a little above the
        // audio's own rate. Four seconds at 128 kbit/s are 64000 bytes, and each 1000 bytes more
        // add 2 kbit/s, which is why the checks have a tolerance.
        return static_cast<double>(std::filesystem::file_size(copy)) * 8 / seconds / 1000;
    };
    EXPECT_NEAR(bitrate_of("128", "Info"), 128, 2);
    EXPECT_NEAR(bitrate_of("320", "Info"), 320, 4);
    const double best = bitrate_of("V0", "Xing");
    const double standard = bitrate_of("V2", "Xing");
    const double smallest = bitrate_of("V9", "Xing");
    EXPECT_GT(best, standard);
    EXPECT_GT(standard, smallest);
    EXPECT_LT(smallest, 128);
}

// Four ways to have no decodable audio: a FLAC marker followed by nonsense, plain text under an
// audio name, a film with a picture but no sound, and a file that does not exist. All of them
// write to the same copy path, so a copy left by one is noticed at once.
TEST(SongConversion, SourceThatCannotBeDecodedFailsNamingItAndLeavesNoCopy) {
    TempDir dir;
    ASSERT_TRUE(MakeTone(dir / "damaged.flac", {"flac", 1.0, 44100, 2, 1000, {}, {}}));
    std::string bytes = ReadFile(dir / "damaged.flac");
    // The first four bytes stay, so the file still starts as FLAC does and the failure comes from
    // what follows.
    for (std::size_t i = 4; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    WriteFile(dir / "damaged.flac", bytes);
    WriteFile(dir / "text.flac", "not audio at all\n");
    ASSERT_TRUE(
        RunFfmpeg({"-f", "lavfi", "-i", "testsrc=s=64x48:d=0.5", "-c:v", "mpeg4", (dir / "film.mp4").string()}));

    for (const char* name : {"damaged.flac", "text.flac", "film.mp4", "missing.flac"}) {
        const std::string source = (dir / name).string();
        const auto error = Raised<EConvertError>(
            [&] { ConvertToMp3(source, {}, TMp3Quality::Default(), (dir / "copy.mp3").string()); });
        ASSERT_TRUE(error) << name;
        EXPECT_THAT(error->what(), HasSubstr("\"" + source + "\". ")) << name;
        EXPECT_FALSE(std::filesystem::exists(dir / "copy.mp3")) << name;
    }
}

// The whole folder is compared, not just the copy's path, so a partial file under another name
// would show as well.
TEST(SongConversion, StopRequestedGivesUpAndLeavesNoCopy) {
    TempDir dir;
    ASSERT_TRUE(MakeTone(dir / "song.flac", {"flac", 1.0, 44100, 2, 1000, {}, {}}));
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(ConvertToMp3((dir / "song.flac").string(), {}, TMp3Quality::Default(), (dir / "copy.mp3").string(),
                              stop.get_token()),
                 EConversionStopped);
    EXPECT_EQ(EntryNames(dir.Path()), std::set<std::string>{"song.flac"});
}

// Multiples and simple fractions of 44100 go to 44100, as 11025 and 176400 do, and those of 48000
// go to 48000. 37800 belongs to neither family and goes to 48000 too. 32000 is a rate that MP3
// has, and it stays.
TEST(Mp3SampleRate, KeepsThreeRatesAndMovesTheOthersToTheirFamily) {
    const std::pair<int, int> cases[] = {{32000, 32000}, {44100, 44100}, {48000, 48000},  {11025, 44100},
                                         {22050, 44100}, {88200, 44100}, {176400, 44100}, {8000, 48000},
                                         {16000, 48000}, {24000, 48000}, {96000, 48000},  {192000, 48000},
                                         {12000, 48000}, {37800, 48000}};
    for (const auto& [source, copy] : cases) EXPECT_EQ(Mp3SampleRate(source), copy) << source;
}

// The letter may be small on the way in, and V2 is the default. Text gives back the form that
// Parse takes, with a capital V.
TEST(Mp3Quality, ParsesTheTenVariableAndFourConstantQualities) {
    for (int v = 0; v <= 9; ++v) {
        const auto quality = TMp3Quality::Parse("V" + std::to_string(v));
        ASSERT_TRUE(quality);
        EXPECT_EQ(quality->Mode, TMp3Quality::TMode::Variable);
        EXPECT_EQ(quality->Value, v);
        EXPECT_EQ(quality->Text(), "V" + std::to_string(v));
    }
    EXPECT_EQ(TMp3Quality::Parse("v2"), TMp3Quality::Default());
    for (const int bitrate : {128, 192, 256, 320}) {
        const auto quality = TMp3Quality::Parse(std::to_string(bitrate));
        ASSERT_TRUE(quality);
        EXPECT_EQ(quality->Mode, TMp3Quality::TMode::Constant);
        EXPECT_EQ(quality->Text(), std::to_string(bitrate));
    }
    // The whole text has to match: a second digit, a sign, a unit behind the number, a leading
    // space or a bare digit makes it invalid. 160 is a bitrate MP3 knows but not one of the four
    // offered.
    for (const char* wrong : {"", "V", "V10", "V-1", "160", "320k", " V2", "2"})
        EXPECT_FALSE(TMp3Quality::Parse(wrong)) << wrong;
}

}  // namespace

}  // namespace orvanta
