/*
 * Writes MP3 files from recipes and checks the play time that the service reads from them. A
 * recipe goes both to the writer of the file and to Mp3Milliseconds, so the expected length comes
 * from the recipe and not from the file. The table cases share one path: make the file, Open,
 * Length, compare. Other tests disturb that path with files without audio, a pipe, cuts between or
 * during the calls, and one service used for file after file. Failures are expected as
 * EMediaLengthException with the path in the message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <thread>

#include "platform/MediaLength.h"
#include "support/Id3Fixtures.h"
#include "support/Mp3Maker.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

struct LengthCase {
    const char* Name;
    Mp3Recipe Recipe;
    bool Scanned;  // whether the length needs a scan of every frame
};

// Test names and failures show the case's name, not its bytes.
void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.Name; }

// Starts from a default recipe, so fields not given here, such as LameTag or HeaderFrames, keep
// their defaults. Bitrates are in kbit/s, and more than one makes the file variable.
Mp3Recipe Recipe(int SampleRate, std::vector<int> Bitrates, int Frames, Mp3Header Header = Mp3Header::None) {
    Mp3Recipe recipe;
    recipe.SampleRate = SampleRate;
    recipe.Bitrates = std::move(Bitrates);
    recipe.Frames = Frames;
    recipe.Header = Header;
    return recipe;
}

// Works on its own copy, so a shared recipe such as kVbrXing stays as it was for the cases after
// it. The change is a plain function pointer, which accepts a lambda only if it captures nothing.
Mp3Recipe With(Mp3Recipe recipe, void (*change)(Mp3Recipe&)) {
    change(recipe);
    return recipe;
}

// 900 frames of 1152 samples at 48000 Hz last 24 ms each, 21.6 seconds in all. It must stand above
// the tables, which copy it while they are initialized in order.
const Mp3Recipe kVbrXing = Recipe(48000, {32, 320, 64}, 900, Mp3Header::Xing);
const Mp3Recipe kCbrInfo = Recipe(44100, {128}, 1000, Mp3Header::Xing);

// Scanned is false where a header fits the file, and true where there is no header or it does not
// fit. A wrong count must lead to the scan, since using it would give a wrong length: 1100 counted
// frames for 1000 real ones would turn 26.1 seconds into 28.7.
const LengthCase kLengthCases[] = {
    {"CbrWithoutHeader", Recipe(44100, {128}, 100), true},
    {"MinuteAt48kHz", Recipe(48000, {128}, 2500), true},
    {"VbrWithoutHeader", Recipe(48000, {32, 320, 64}, 900), true},
    {"Mpeg2MonoWithoutHeader", With(Recipe(22050, {64}, 700), [](Mp3Recipe& s) { s.Mono = true; }), true},
    {"CbrInfoHeader", kCbrInfo, false},
    {"VbrXingHeader", kVbrXing, false},
    {"XingWithLameTagAndTags",
     With(kVbrXing,
          [](Mp3Recipe& s) {
              // The tags around the audio must not be taken for a mismatch with the header,
              // whereas the 700 junk bytes of the last case must.
              s.LameTag = true;
              s.EncoderDelay = 576;
              s.Padding = 1200;
              s.Before = Id3v2Tag(3, {}, 3000);
              s.After = Id3v1Record({});
          }),
     false},
    {"Mpeg2MonoXing", With(Recipe(24000, {8, 160}, 400, Mp3Header::Xing), [](Mp3Recipe& s) { s.Mono = true; }), false},
    {"VbriHeader", Recipe(44100, {32, 320}, 800, Mp3Header::Vbri), false},
    // A file cut short after 400 of the 1000 frames that its header counts.
    {"TruncatedBehindInfo",
     With(kCbrInfo,
          [](Mp3Recipe& s) {
              s.HeaderFrames = 1000;
              // Taken while Frames is still 1000, so the header holds the byte count of the whole
              // song. Had Frames been lowered first, the byte count would fit the short file.
              s.HeaderBytes = static_cast<std::uint32_t>(MakeMp3(s).size());
              s.Frames = 400;
          }),
     true},
    {"TruncatedBehindXing",
     With(kVbrXing,
          [](Mp3Recipe& s) {
              s.HeaderBytes = static_cast<std::uint32_t>(MakeMp3(s).size());
              // Copies the 900 frames of kVbrXing before the next line lowers Frames to 300, so
              // the header counts three times what the file holds.
              s.HeaderFrames = static_cast<std::uint32_t>(s.Frames);
              s.Frames = 300;
          }),
     true},
    // Header counts that the file contradicts.
    {"InfoFrameCountTenPercentHigh", With(kCbrInfo, [](Mp3Recipe& s) { s.HeaderFrames = 1100; }), true},
    {"XingFrameCountBeyondAnyFrameSize", With(kVbrXing, [](Mp3Recipe& s) { s.HeaderFrames = 9000; }), true},
    {"XingByteCountTooSmall", With(kVbrXing, [](Mp3Recipe& s) { s.HeaderBytes = 1000; }), true},
    {"JunkBehindTheAudio", With(kVbrXing, [](Mp3Recipe& s) { s.After = std::string(700, 'x'); }), true},
};

class MediaLengthCases : public ::testing::TestWithParam<LengthCase> {};

TEST_P(MediaLengthCases, LengthCountsEveryFramePlayed) {
    const LengthCase& c = GetParam();
    TempDir dir;
    const auto path = dir / "song.mp3";
    WriteMp3(path, c.Recipe);
    TMpg123MediaLength media;
    media.Open(path.string());
    EXPECT_EQ(media.Length(), Mp3Milliseconds(c.Recipe));
    // Tells which way the length was found, so a case also fails when the right length came from a
    // needless scan or from a header that should have been refused.
    EXPECT_EQ(media.Scanned(), c.Scanned);
    media.Close();
}

// The generated names become part of the test names, so they must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, MediaLengthCases, ::testing::ValuesIn(kLengthCases),
                         [](const auto& item) { return std::string(item.param.Name); });

// Ties Mp3Milliseconds to figures worked out by hand, since other tests take their expected
// lengths from it. A frame of 1152 samples at 48000 Hz lasts 24 ms, so 41 frames make 984 and 2500
// make 60000.
TEST(MediaLengthTest, KnownLengthsInMilliseconds) {
    EXPECT_EQ(Mp3Milliseconds(Recipe(48000, {128}, 41)), 984);
    EXPECT_EQ(Mp3Milliseconds(Recipe(48000, {128}, 2500)), 60000);
    TempDir dir;
    WriteMp3(dir / "a.mp3", Recipe(48000, {128}, 41));
    TMpg123MediaLength media;
    EXPECT_EQ(MeasureLength(media, (dir / "a.mp3").string()), 984);
}

struct NoAudioCase {
    const char* Name;
    std::string Bytes;  // empty with Folder: a folder named like a song
    bool Folder = false;
};

// Test names and failures show the case's name, not its bytes.
void PrintTo(const NoAudioCase& c, std::ostream* out) { *out << c.Name; }

const NoAudioCase kNoAudioCases[] = {
    {"TextFile", "Just some words, and no audio in them.\n"},
    {"EmptyFile", ""},
    {"Folder", "", true},
    {"ZeroBytes", std::string(64 * 1024, '\0')},
    {"HeaderFrameWithoutAudio", MakeMp3(Recipe(44100, {128}, 0, Mp3Header::Xing))},
    {"TagWithoutAudio", Id3v2Tag(3, {}, 2000)},
};

class MediaLengthNoAudio : public ::testing::TestWithParam<NoAudioCase> {};

TEST_P(MediaLengthNoAudio, FailsNamingTheFileAndGivesNoLength) {
    const NoAudioCase& c = GetParam();
    TempDir dir;
    const auto path = dir / "x.mp3";
    if (c.Folder)
        std::filesystem::create_directory(path);
    else
        WriteFile(path, c.Bytes);
    TMpg123MediaLength media;
    // Both calls stand in one lambda because the error may come from either: the test leaves open
    // whether Open or Length finds that there is no audio.
    EXPECT_THAT(
        [&] {
            media.Open(path.string());
            media.Length();
        },
        ::testing::ThrowsMessage<EMediaLengthException>(::testing::HasSubstr("\"" + path.string() + "\"")));
    // Asking again must fail again, not give 0 or a half-read result.
    EXPECT_THROW(media.Length(), EMediaLengthException);
}

INSTANTIATE_TEST_SUITE_P(Files, MediaLengthNoAudio, ::testing::ValuesIn(kNoAudioCases),
                         [](const auto& item) { return std::string(item.param.Name); });

TEST(MediaLengthTest, MissingFileGivesTheSystemsReason) {
    TempDir dir;
    TMpg123MediaLength media;
    const std::string path = (dir / "gone.mp3").string();
    // The matcher compares the whole text, so the quotes, the path and the system's wording for
    // ENOENT must all agree.
    EXPECT_THAT([&] { media.Open(path); }, ::testing::ThrowsMessage<EMediaLengthException>(
                                               "Cannot open \"" + path + "\". No such file or directory"));
}

// A named pipe called like a song, with nobody writing into it: the service
// must not wait for a writer. Should it wait all the same, a watchdog opens
// the pipe's other end after a while, so that the test fails instead of hanging.
TEST(MediaLengthTest, NamedPipeFailsWithoutWaitingForAWriter) {
    TempDir dir;
    const std::string path = (dir / "pipe.mp3").string();
    // Asserted before the thread starts, because an early return past a joinable std::thread would
    // end the whole program.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Guards measured and released while both threads run.
    std::mutex mutex;
    std::condition_variable changed;
    bool measured = false;
    bool released = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // The predicate is tested before the first wait, so a measurement that ends before this
        // thread gets here is not missed. The result is false when ten seconds pass with measured
        // still unset.
        if (changed.wait_for(lock, std::chrono::seconds(10), [&] { return measured; })) return;
        released = true;
        // Opening a pipe for writing can block until a reader has it open. Holding the mutex
        // meanwhile would also block the test thread where it sets measured.
        lock.unlock();
        const int writer = ::open(path.c_str(), O_WRONLY);
        // Closing gives the reader end of file, so a read that waits for data returns as well.
        if (writer >= 0) ::close(writer);
    });
    TMpg123MediaLength media;
    try {
        MeasureLength(media, path);
        ADD_FAILURE() << "a pipe gave a length";
    } catch (const EMediaLengthException& error) {
        EXPECT_NE(error.Message().find("\"" + path + "\""), std::string::npos) << error.Message();
    }
    {
        std::lock_guard lock(mutex);
        measured = true;
    }
    changed.notify_one();
    // After the join the watchdog's write to released is visible here, so the check below needs no
    // lock.
    watchdog.join();
    EXPECT_FALSE(released) << "the service waited for a writer";
}

// A song that shrinks while it is measured (a download still being written,
// a sync tool, a network drive): the service never faults, and a file that
// changed under it gives an error naming it rather than a wrong length.
struct ShrinkCase {
    const char* Name;
    Mp3Recipe Recipe;
    std::size_t Keep;  // bytes left after the cut
};

void PrintTo(const ShrinkCase& c, std::ostream* out) { *out << c.Name; }

// Kept on its own so that a case can cut the file at exactly its size, where the tag ends.
const std::string kTag = Id3v2Tag(3, {}, 3000);
const Mp3Recipe kTaggedInfo = With(kCbrInfo, [](Mp3Recipe& s) { s.Before = kTag; });
// Without a header the length comes from the scan, while kTaggedInfo can be answered from its
// header. A cut must be noticed both ways.
const Mp3Recipe kTaggedScan = With(Recipe(44100, {128}, 1000), [](Mp3Recipe& s) { s.Before = kTag; });

// The sizes are taken from the made files, so they follow a change of the recipes. Losing the last
// byte harms just the last frame, about 26 ms of 26 seconds, and must still give an error.
const ShrinkCase kShrinkCases[] = {
    {"InfoHeaderToNothing", kTaggedInfo, 0},
    {"InfoHeaderToTheTag", kTaggedInfo, kTag.size()},
    {"InfoHeaderToHalf", kTaggedInfo, MakeMp3(kTaggedInfo).size() / 2},
    {"InfoHeaderLosesItsLastByte", kTaggedInfo, MakeMp3(kTaggedInfo).size() - 1},
    {"ScanToNothing", kTaggedScan, 0},
    {"ScanToHalf", kTaggedScan, MakeMp3(kTaggedScan).size() / 2},
    {"ScanLosesItsLastByte", kTaggedScan, MakeMp3(kTaggedScan).size() - 1},
};

class ShrinkingSong : public ::testing::TestWithParam<ShrinkCase> {};

TEST_P(ShrinkingSong, CutBetweenOpenAndLengthFailsNamingTheFile) {
    const ShrinkCase& c = GetParam();
    TempDir dir;
    const std::string path = (dir / "growing.mp3").string();
    WriteMp3(path, c.Recipe);
    TMpg123MediaLength media;
    media.Open(path);
    // This shortens the file in place. A new file put under the same name could leave the service
    // reading the old, whole one.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.Keep)), 0);
    try {
        const auto length = media.Length();
        ADD_FAILURE() << "measured " << length << " ms of a file that changed";
    } catch (const EMediaLengthException& error) {
        EXPECT_NE(error.Message().find("\"" + path + "\""), std::string::npos) << error.Message();
    }
    // The service goes on with the next file.
    media.Close();
    WriteMp3(path, c.Recipe);
    EXPECT_EQ(MeasureLength(media, path), Mp3Milliseconds(c.Recipe));
}

INSTANTIATE_TEST_SUITE_P(Files, ShrinkingSong, ::testing::ValuesIn(kShrinkCases),
                         [](const auto& item) { return std::string(item.param.Name); });

// A second thread cuts the song down, a page at a time, while it is measured.
// Whatever moment a cut meets, the measurement gives the length of what the
// file held or an error naming the file.
TEST(MediaLengthTest, SongCutByAnotherThreadWhileMeasuredNeverFaults) {
    TempDir dir;
    const std::string path = (dir / "song.mp3").string();
    // With no header the frames must be scanned. The file has about 1.25 MB, so cutting it down
    // takes some 300 steps with a pause after each.
    const Mp3Recipe recipe = Recipe(44100, {128}, 3000);
    const std::string bytes = MakeMp3(recipe);
    TMpg123MediaLength media;
    int lengths = 0;
    int errors = 0;
    for (int round = 0; round < 40; ++round) {
        WriteFile(path, bytes);
        std::atomic<bool> cutting{false};
        std::atomic<bool> measured{false};
        std::thread cutter([&] {
            // The first pass cuts to the full size and so changes nothing, but it lets the
            // measurement start just as the cuts begin.
            for (off_t size = static_cast<off_t>(bytes.size()); size > 0 && !measured; size -= 4096) {
                if (::truncate(path.c_str(), size) != 0) break;
                cutting = true;
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
            // Set here too, because a failing first truncate leaves the loop before its own store,
            // and the test thread would then spin for good.
            cutting = true;
        });
        while (!cutting) std::this_thread::yield();
        try {
            // A cut file holds at most the 3000 frames, so the length may be less but not more. If
            // this throws, the next line is skipped and the round counts as an error.
            EXPECT_LE(MeasureLength(media, path), Mp3Milliseconds(recipe));
            ++lengths;
        } catch (const EMediaLengthException& error) {
            ++errors;
            EXPECT_NE(error.Message().find("\"" + path + "\""), std::string::npos) << error.Message();
        }
        // Ends the cutter's loop early, so that the join does not wait for the rest of the cuts.
        measured = true;
        cutter.join();
    }
    // How the 40 rounds divide depends on timing, so the counts go into the test report and are
    // not checked.
    RecordProperty("lengths", lengths);
    RecordProperty("errors", errors);
}

TEST(MediaLengthTest, OneServiceMeasuresFileAfterFile) {
    TempDir dir;
    const Mp3Recipe first = Recipe(44100, {128}, 300, Mp3Header::Xing);
    // 77 frames of 36 ms, 2772 ms in all. Sample rate, bitrates and header differ from the first
    // song, so a value carried over from it would show.
    const Mp3Recipe second = Recipe(32000, {32, 256}, 77);
    WriteMp3(dir / "1.mp3", first);
    WriteMp3(dir / "2.mp3", second);
    WriteFile(dir / "3.mp3", "not audio");
    TMpg123MediaLength media;
    // The second round begins with 2.mp3 still open, so the first song is also measured after a
    // file that was not closed.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(MeasureLength(media, (dir / "1.mp3").string()), Mp3Milliseconds(first));
        EXPECT_THROW(MeasureLength(media, (dir / "3.mp3").string()), EMediaLengthException);
        media.Open((dir / "2.mp3").string());  // no Close between: Open closes the last file
        EXPECT_EQ(media.Length(), Mp3Milliseconds(second));
    }
    media.Close();
    // A second Close must be accepted, and Length must then fail, not repeat the last result.
    media.Close();
    EXPECT_THROW(media.Length(), EMediaLengthException);
}

}  // namespace

}  // namespace orvanta
