#pragma once
// MP3 through LAME: planar float samples in, MP3 frames out, and at the end
// the Xing/Info frame that makes the copy's length and seeking right.

#include <cstdint>
#include <memory>
#include <vector>

#include "convert/Mp3Quality.h"

namespace orvanta {

// The sample rate a source of SourceRate Hz is encoded at: 32, 44.1 and
// 48 kHz stay; the 11.025 kHz family (22.05, 88.2, 176.4 kHz …) becomes
// 44.1 kHz, every other rate 48 kHz.
int Mp3SampleRate(int SourceRate);

class TMp3Encoder {
public:
    // Channels is 1 (mono stays mono) or 2. SampleRate is both the rate of the
    // samples given and of the MP3, so that LAME never lowers it by itself.
    // Raises EConvertError when LAME refuses the settings.
    TMp3Encoder(const TMp3Quality& Quality, int SampleRate, int Channels);
    ~TMp3Encoder();
    TMp3Encoder(const TMp3Encoder&) = delete;
    TMp3Encoder& operator=(const TMp3Encoder&) = delete;

    // Encodes Count samples of each channel, full scale ±1 (Right is ignored
    // for mono), appending the MP3 bytes that are ready to Out. The first
    // bytes are a placeholder frame for the Info frame.
    void Encode(const float* Left, const float* Right, int Count, std::vector<std::uint8_t>& Out);
    // Encodes what LAME still holds and appends the last frames to Out.
    void Finish(std::vector<std::uint8_t>& Out);
    // After Finish: the Xing/Info frame of the whole stream (frame count, byte
    // count, seek table, encoder delay and padding), to be written over the
    // placeholder at the start of the audio.
    std::vector<std::uint8_t> InfoFrame();

private:
    struct TLame;
    std::unique_ptr<TLame> FLame;
};

}  // namespace orvanta
