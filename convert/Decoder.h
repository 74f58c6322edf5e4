#pragma once
// A song's audio through FFmpeg: the file's best audio stream decoded, and its
// samples handed out as planar float (full scale ±1) at the rate and in the
// channels the caller asks for, resampled and mixed down where needed.

#include <memory>
#include <string>

namespace orvanta {

// One block of decoded samples: Count samples of each channel, valid until the
// decoder's next Read.
struct TSampleBlock {
    const float* Channels[2] = {nullptr, nullptr};
    int Count = 0;
};

class TDecoder {
public:
    // Opens FileName and its decoder. Raises EDecodeError ("Cannot decode
    // "%s": %s") when the file cannot be read or holds no audio FFmpeg decodes.
    explicit TDecoder(const std::string& FileName);
    ~TDecoder();
    TDecoder(const TDecoder&) = delete;
    TDecoder& operator=(const TDecoder&) = delete;

    int SourceRate() const;
    int SourceChannels() const;

    // The samples' rate and channels (1, or 2: more are mixed down to
    // stereo); the source's rate and at most two of its channels until set.
    // Only before the first Read.
    void SetOutput(int SampleRate, int Channels);

    // Decodes on until samples are ready; a block of 0 samples at the end of
    // the stream. Raises EDecodeError when the stream turns out damaged.
    TSampleBlock Read();

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

}  // namespace orvanta
