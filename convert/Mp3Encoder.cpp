/*
 * Wraps one LAME encoder that takes float samples and appends MP3 bytes to a vector of the
 * caller's. The constructor settles every setting; after it come the calls of Encode(), then
 * Finish() for what LAME still holds, and then InfoFrame(), whose contents are complete only when
 * all audio has been encoded. Errors of LAME are raised as EConvertError.
 */
#include "convert/Mp3Encoder.h"

#include <mutex>
#include <string>

#include "convert/CodecLibraries.h"
#include "convert/ConvertError.h"

namespace orvanta {

namespace {

struct TLameDeleter {
    void operator()(lame_global_flags* Flags) const { Lame().lame_close(Flags); }
};

// LAME's worst case for the bytes of Count samples.
std::size_t MaximumBytes(int Count) { return static_cast<std::size_t>(Count) * 5 / 4 + 7200; }

}  // namespace

// Keeps the three rates of MPEG-1 Layer III and maps the others: 22050 and 88200 are multiples of
// 11025 and become 44100, while 96000 or an unknown rate of 0 becomes 48000.
int Mp3SampleRate(int SourceRate) {
    if (SourceRate == 32000 || SourceRate == 44100 || SourceRate == 48000) return SourceRate;
    return SourceRate > 0 && SourceRate % 11025 == 0 ? 44100 : 48000;
}

struct TMp3Encoder::TLame {
    std::unique_ptr<lame_global_flags, TLameDeleter> Flags;
    int Channels = 2;
};

TMp3Encoder::TMp3Encoder(const TMp3Quality& Quality, int SampleRate, int Channels) : FLame(std::make_unique<TLame>()) {
    // LAME fills tables shared by all its encoders while it sets one up.
    static std::mutex setting_up;
    const std::lock_guard lock(setting_up);
    FLame->Flags.reset(Lame().lame_init());
    lame_global_flags* flags = FLame->Flags.get();
    if (flags == nullptr) throw EConvertError("Cannot start the MP3 encoder: LAME has no memory for it");
    FLame->Channels = Channels == 1 ? 1 : 2;
    Lame().lame_set_num_channels(flags, FLame->Channels);
    Lame().lame_set_mode(flags, FLame->Channels == 1 ? MONO : JOINT_STEREO);
    Lame().lame_set_in_samplerate(flags, SampleRate);
    // Left unset, LAME might choose a lower output rate by itself.
    Lame().lame_set_out_samplerate(flags, SampleRate);
    if (Quality.Mode == TMp3Quality::TMode::Variable) {
        Lame().lame_set_VBR(flags, vbr_default);
        // Value is LAME's quality scale here, but the bitrate in kbit/s in the other branch.
        Lame().lame_set_VBR_quality(flags, static_cast<float>(Quality.Value));
    } else {
        Lame().lame_set_VBR(flags, vbr_off);
        Lame().lame_set_brate(flags, Quality.Value);
    }
    // The tag is our own engine's; the Info frame is LAME's, written by us.
    Lame().lame_set_write_id3tag_automatic(flags, 0);
    // Makes LAME begin its output with a placeholder frame, whose final contents InfoFrame()
    // returns.
    Lame().lame_set_bWriteVbrTag(flags, 1);
    // Has to follow all the settings above, since it checks them and readies the encoder with
    // them.
    if (Lame().lame_init_params(flags) < 0)
        throw EConvertError("Cannot start the MP3 encoder for " + Quality.Text() + " at " + std::to_string(SampleRate) +
                            " Hz");
}

TMp3Encoder::~TMp3Encoder() = default;

void TMp3Encoder::Encode(const float* Left, const float* Right, int Count, std::vector<std::uint8_t>& Out) {
    const std::size_t before = Out.size();
    // Grown to the worst case and cut back to what was written: 1152 samples reserve 1152 * 5 / 4
    // + 7200 = 8640 bytes.
    Out.resize(before + MaximumBytes(Count));
    const int written =
        Lame().lame_encode_buffer_ieee_float(FLame->Flags.get(), Left, FLame->Channels == 1 ? Left : Right, Count,
                                             Out.data() + before, static_cast<int>(Out.size() - before));
    if (written < 0) {
        // On failure Out is again just what the caller passed in.
        Out.resize(before);
        throw EConvertError("The MP3 encoder failed (LAME error " + std::to_string(written) + ")");
    }
    Out.resize(before + static_cast<std::size_t>(written));
}

void TMp3Encoder::Finish(std::vector<std::uint8_t>& Out) {
    const std::size_t before = Out.size();
    // With a count of 0 the fixed 7200 bytes remain, the room LAME asks for when flushing.
    Out.resize(before + MaximumBytes(0));
    const int written =
        Lame().lame_encode_flush(FLame->Flags.get(), Out.data() + before, static_cast<int>(Out.size() - before));
    if (written < 0) {
        Out.resize(before);
        throw EConvertError("The MP3 encoder failed (LAME error " + std::to_string(written) + ")");
    }
    Out.resize(before + static_cast<std::size_t>(written));
}

std::vector<std::uint8_t> TMp3Encoder::InfoFrame() {
    // The first call, with no buffer, returns the size needed and the second fills it. Both give
    // 0, and so an empty vector, when LAME has no such frame.
    std::vector<std::uint8_t> frame(Lame().lame_get_lametag_frame(FLame->Flags.get(), nullptr, 0));
    frame.resize(Lame().lame_get_lametag_frame(FLame->Flags.get(), frame.data(), frame.size()));
    return frame;
}

}  // namespace orvanta
