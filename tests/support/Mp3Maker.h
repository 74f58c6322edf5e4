#pragma once
// Real, decodable MPEG audio of a known length, made in code: frames of
// silence (MPEG-1 or MPEG-2 Layer III), optionally behind an Info/Xing or VBRI
// header frame, with a LAME tag, and with any bytes in front or behind (tags).
//
//   Mp3Recipe recipe;                        // 100 frames, 44.1 kHz, 128 kbit/s
//   recipe.Frames = 2500;
//   recipe.SampleRate = 48000;             // 24 ms per frame: 60 s exactly
//   WriteMp3(dir / "a.mp3", recipe);
//   Mp3Milliseconds(recipe);               // 60000

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {

enum class Mp3Header {
    None,  // audio frames only: the length needs a scan of every frame
    Xing,  // a "Xing" frame (or "Info" when every frame has one bitrate)
    Vbri,  // a VBRI frame
};

struct Mp3Recipe {
    // 32000, 44100 or 48000 give MPEG-1 (1152 samples a frame); 16000, 22050
    // or 24000 give MPEG-2 (576 samples a frame).
    int SampleRate = 44100;
    // Kilobits per second, used frame by frame in turn: one value is CBR,
    // several make a VBR stream.
    std::vector<int> Bitrates = {128};
    bool Mono = false;
    // Audio frames, not counting the header frame.
    int Frames = 100;

    Mp3Header Header = Mp3Header::None;
    // What the header claims; the true counts when not set.
    std::optional<std::uint32_t> HeaderFrames;
    std::optional<std::uint32_t> HeaderBytes;
    // A LAME tag after the Xing fields, as encoders write it, with the encoder
    // delay and padding (which the length here does not trim).
    bool LameTag = false;
    int EncoderDelay = 0;
    int Padding = 0;

    std::string Before;  // bytes in front of the first frame (an ID3v2 tag)
    std::string After;   // bytes after the last frame (an ID3v1 record)
};

// The file's bytes.
std::string MakeMp3(const Mp3Recipe& Recipe);
void WriteMp3(const std::filesystem::path& Path, const Mp3Recipe& Recipe);

// The playing time, whole milliseconds, truncated: every sample of every
// frame that a decoder plays (the audio frames, and a VBRI frame, which is
// silent audio; an Info/Xing frame is not played) over the sample rate.
std::int64_t Mp3Milliseconds(const Mp3Recipe& Recipe);
std::int64_t Mp3Samples(const Mp3Recipe& Recipe);
int Mp3SamplesPerFrame(int SampleRate);

// Size in bytes of one frame (padding bit clear).
int Mp3FrameBytes(int SampleRate, int Bitrate);

}  // namespace orvanta
