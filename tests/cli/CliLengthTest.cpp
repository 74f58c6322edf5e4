// length: the media service's milliseconds for real MPEG files, and its errors
// for files that hold no audio.

#include <gtest/gtest.h>

#include "support/CliProcess.h"
#include "support/Mp3Maker.h"

namespace orvanta {

namespace {

struct LengthCase {
    const char* Name;
    Mp3Recipe Recipe;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case is reported by
// its name. Without it the parameter would be dumped as raw bytes.
void PrintTo(const LengthCase& length, std::ostream* out) { *out << length.Name; }

Mp3Recipe Recipe(int sampleRate, int frames, Mp3Header header, std::vector<int> bitrates = {128}) {
    Mp3Recipe recipe;
    recipe.SampleRate = sampleRate;
    recipe.Frames = frames;
    recipe.Header = header;
    recipe.Bitrates = std::move(bitrates);
    return recipe;
}

class CliLength : public ::testing::TestWithParam<LengthCase> {};

// The expected number comes from the very recipe that made the file, so a case states only its
// recipe and no duration. Comparing all of standard output also rejects a unit, a label or a
// missing newline.
TEST_P(CliLength, PrintsTheMillisecondsAsABareNumber) {
    TCliSandbox sandbox;
    WriteMp3(sandbox.Dir() / "song.mp3", GetParam().Recipe);
    const TCliResult result = sandbox.Run({"length", "song.mp3"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, std::to_string(Mp3Milliseconds(GetParam().Recipe)) + "\n");
    EXPECT_EQ(result.Err, "");
}

// An MPEG-1 Layer III frame holds 1152 samples, so 2500 frames at 48000 Hz last 2500 * 1152 /
// 48000 = 60 seconds, while 38 frames at 44100 Hz last about 0.993 seconds.
const LengthCase kLengthCases[] = {
    {"OneMinute", Recipe(48000, 2500, Mp3Header::None)},
    {"ShortOfASecond", Recipe(44100, 38, Mp3Header::None)},
    {"XingHeader", Recipe(44100, 300, Mp3Header::Xing)},
    {"VariableBitrate", Recipe(32000, 200, Mp3Header::None, {64, 128, 320})},
};

INSTANTIATE_TEST_SUITE_P(Cases, CliLength, ::testing::ValuesIn(kLengthCases),
                         [](const ::testing::TestParamInfo<LengthCase>& test) { return std::string(test.param.Name); });

TEST(CliLengthErrors, FileWithoutAudioFailsNamingIt) {
    TCliSandbox sandbox;
    WriteFile(sandbox.Dir() / "notes.txt", "not audio at all\n");
    // A folder with a song's extension exists under its name, so neither a check of the name nor
    // one of existence is enough to refuse it.
    sandbox.Folder("folder.mp3");
    for (const char* file : {"missing.mp3", "notes.txt", "folder.mp3"}) {
        SCOPED_TRACE(file);
        const TCliResult result = sandbox.Run({"length", file});
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.Out, "");
        EXPECT_NE(result.Err.find(std::string("\"") + file + "\""), std::string::npos) << result.Err;
    }
}

}  // namespace

}  // namespace orvanta
