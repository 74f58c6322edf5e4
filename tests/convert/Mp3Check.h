#pragma once
// What the tests learn from a converted copy: its audio decoded back by
// libmpg123, the Info frame at the start of its audio, and how well a
// channel matches a pure tone.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvanta {

struct TDecodedMp3 {
    long Rate = 0;
    int Channels = 0;
    std::vector<std::vector<float>> Samples;  // per channel, every sample of every frame
};

// Every sample of the file's frames; a test failure, and nothing, when
// libmpg123 cannot decode it.
TDecodedMp3 DecodeMp3(const std::filesystem::path& Path);

// The Xing/Info frame that the audio begins with: its kind ("Xing" for a
// variable bitrate, "Info" for a constant one), frame count, and the
// encoder's delay and padding from LAME's extension. Kind is empty when the
// audio does not begin with one.
struct TInfoFrame {
    std::string Kind;
    std::uint32_t Frames = 0;
    int Delay = 0;
    int Padding = 0;
};
TInfoFrame InfoFrameOf(const std::filesystem::path& Path);

// A least-squares fit of one channel to a sine of Frequency, over whole
// periods from a quarter second in to a quarter second before the end.
struct TToneFit {
    double Amplitude = 0;    // of the fitted sine
    double Correlation = 0;  // of the samples with it: 1 for a pure tone
    double Frequency = 0;    // from the upward zero crossings
};
TToneFit FitTone(const std::vector<float>& Samples, long Rate, double Frequency);

}  // namespace orvanta
