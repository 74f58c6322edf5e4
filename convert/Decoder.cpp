/*
 * Turns a file's audio into blocks of float samples. The constructor opens the container and its
 * codec; Read() then asks the codec for a frame, has Feed() send a packet whenever the codec wants
 * input, and passes each frame through a resampler that PrepareResampler() makes from the first
 * one. When the codec has no more frames, one last Resample() call fetches what the resampler held
 * back. The output rate and channels are fixed once the first frame has been resampled, so
 * SetOutput() has to come before that.
 */
#include "convert/Decoder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

#include "common/SystemText.h"
#include "convert/CodecLibraries.h"
#include "convert/ConvertError.h"

namespace orvanta {

namespace {

// FFmpeg's freeing functions take the pointer's address and set it to null. Here that is the
// operator's own parameter; the unique_ptr drops its copy by itself.
struct TFormatCloser {
    void operator()(AVFormatContext* Format) const { Ffmpeg().avformat_close_input(&Format); }
};
struct TCodecFreer {
    void operator()(AVCodecContext* Codec) const { Ffmpeg().avcodec_free_context(&Codec); }
};
struct TPacketFreer {
    void operator()(AVPacket* Packet) const { Ffmpeg().av_packet_free(&Packet); }
};
struct TFrameFreer {
    void operator()(AVFrame* Frame) const { Ffmpeg().av_frame_free(&Frame); }
};
struct TResamplerFreer {
    void operator()(SwrContext* Resampler) const { Ffmpeg().swr_free(&Resampler); }
};

std::string FfmpegText(int Error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Ffmpeg().av_strerror(Error, text, sizeof text);
    return text;
}

}  // namespace

struct TDecoder::TState {
    std::string FileName;
    std::unique_ptr<AVFormatContext, TFormatCloser> Format;
    std::unique_ptr<AVCodecContext, TCodecFreer> Codec;
    // Either allocation may give null. The constructor checks both once FileName is set, so that
    // the message can name the file.
    std::unique_ptr<AVPacket, TPacketFreer> Packet{Ffmpeg().av_packet_alloc()};
    std::unique_ptr<AVFrame, TFrameFreer> Frame{Ffmpeg().av_frame_alloc()};
    std::unique_ptr<SwrContext, TResamplerFreer> Resampler;
    int Stream = -1;
    int OutRate = 0;
    int OutChannels = 0;
    // The frames' format that the resampler was made for.
    int InRate = 0;
    int InFormat = -1;
    // A copy of its own, since a layout may own memory; the destructor frees it.
    AVChannelLayout InLayout{};
    // The blocks handed out point into these buffers, so the next Resample() overwrites or moves
    // them.
    std::vector<float> Out[2];
    long long Samples = 0;  // handed out so far
    bool InputDone = false;
    bool DecoderDone = false;
    bool Drained = false;

    ~TState() { Ffmpeg().av_channel_layout_uninit(&InLayout); }
    [[noreturn]] void Fail(const std::string& Why) const {
        throw EDecodeError(FileErrorText("Cannot decode %s", FileName, Why));
    }
    void Feed();
    void PrepareResampler(const AVFrame& Frame);
    TSampleBlock Resample(const std::uint8_t* const* Input, int Count);
};

// Making the state already calls Ffmpeg(), so a missing library raises its EConvertError here,
// before the file is looked at.
TDecoder::TDecoder(const std::string& FileName) : FState(std::make_unique<TState>()) {
    static std::once_flag quiet;
    // Errors reach the user through the messages raised here, not the log.
    std::call_once(quiet, [] { Ffmpeg().av_log_set_level(AV_LOG_QUIET); });
    TState& state = *FState;
    state.FileName = FileName;
    if (!state.Packet || !state.Frame) state.Fail("no memory for the decoder");
    // A pipe or a device would keep FFmpeg waiting.
    struct stat info {};
    if (::stat(FileName.c_str(), &info) != 0) state.Fail(SystemReason(errno));
    if (!S_ISREG(info.st_mode)) state.Fail("it is not a regular file");

    AVFormatContext* format = nullptr;
    int result = Ffmpeg().avformat_open_input(&format, FileName.c_str(), nullptr, nullptr);
    if (result < 0) state.Fail(FfmpegText(result));
    // Taken over only after success: on failure avformat_open_input has freed the context itself.
    state.Format.reset(format);
    result = Ffmpeg().avformat_find_stream_info(format, nullptr);
    if (result < 0) state.Fail(FfmpegText(result));
    const AVCodec* codec = nullptr;
    state.Stream = Ffmpeg().av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (state.Stream == AVERROR_STREAM_NOT_FOUND) state.Fail("it holds no audio stream");
    // An audio stream exists here, but none that FFmpeg can decode.
    if (state.Stream < 0 || codec == nullptr) state.Fail("FFmpeg has no decoder for its audio");
    // Only the audio is read: pictures and other streams are skipped unread.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (static_cast<int>(i) != state.Stream) format->streams[i]->discard = AVDISCARD_ALL;

    state.Codec.reset(Ffmpeg().avcodec_alloc_context3(codec));
    if (!state.Codec) state.Fail("no memory for the decoder");
    result = Ffmpeg().avcodec_parameters_to_context(state.Codec.get(), format->streams[state.Stream]->codecpar);
    if (result < 0) state.Fail(FfmpegText(result));
    // One thread: the converters run one per core already.
    state.Codec->thread_count = 1;
    result = Ffmpeg().avcodec_open2(state.Codec.get(), codec, nullptr);
    if (result < 0) state.Fail(FfmpegText(result));
    if (state.Codec->sample_rate <= 0 || state.Codec->ch_layout.nb_channels <= 0)
        state.Fail("its audio stream gives no sample rate or channels");
    state.OutRate = state.Codec->sample_rate;
    // A source of 6 channels gives 2 here, a mono one stays at 1.
    state.OutChannels = std::min(state.Codec->ch_layout.nb_channels, 2);
}

TDecoder::~TDecoder() = default;

int TDecoder::SourceRate() const { return FState->Codec->sample_rate; }
int TDecoder::SourceChannels() const { return FState->Codec->ch_layout.nb_channels; }

void TDecoder::SetOutput(int SampleRate, int Channels) {
    FState->OutRate = SampleRate;
    // Whatever is not 1 becomes 2, as Out has just two buffers.
    FState->OutChannels = Channels == 1 ? 1 : 2;
}

// Hands the decoder the stream's next packet, or the end of the stream.
void TDecoder::TState::Feed() {
    // Loops because packets of other streams may still turn up; they are dropped until one of the
    // chosen stream has been sent.
    for (;;) {
        int result = Ffmpeg().av_read_frame(Format.get(), Packet.get());
        if (result == AVERROR_EOF) {
            // A null packet tells the codec that the input is over: it gives out the frames it
            // still holds and then reports AVERROR_EOF, which ends the loop in Read().
            Ffmpeg().avcodec_send_packet(Codec.get(), nullptr);
            InputDone = true;
            return;
        }
        if (result < 0) Fail(FfmpegText(result));
        if (Packet->stream_index != Stream) {
            Ffmpeg().av_packet_unref(Packet.get());
            continue;
        }
        result = Ffmpeg().avcodec_send_packet(Codec.get(), Packet.get());
        // The codec keeps its own reference to the data, so the packet is emptied for its next use
        // before the result is looked at.
        Ffmpeg().av_packet_unref(Packet.get());
        if (result < 0) Fail(FfmpegText(result));
        return;
    }
}

// Makes the resampler from the first frame; for later frames it just checks that their format is
// still the same, since the resampler would misread any other.
void TDecoder::TState::PrepareResampler(const AVFrame& Decoded) {
    if (Resampler) {
        if (Decoded.sample_rate != InRate || Decoded.format != InFormat ||
            Ffmpeg().av_channel_layout_compare(&Decoded.ch_layout, &InLayout) != 0)
            Fail("its audio changes its sample format midway");
        return;
    }
    InRate = Decoded.sample_rate;
    InFormat = Decoded.format;
    // The frame's own layout is kept, not the one put in its place below, so that later frames of
    // a stream without a channel order compare equal to it.
    if (Ffmpeg().av_channel_layout_copy(&InLayout, &Decoded.ch_layout) < 0) Fail("no memory for the decoder");
    // A stream that names no channel order (WAV without a channel mask, say)
    // is taken in its channel count's usual layout.
    AVChannelLayout in{};
    if (Decoded.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        Ffmpeg().av_channel_layout_default(&in, Decoded.ch_layout.nb_channels);
    else
        Ffmpeg().av_channel_layout_copy(&in, &Decoded.ch_layout);
    AVChannelLayout out{};
    Ffmpeg().av_channel_layout_default(&out, OutChannels);
    SwrContext* resampler = nullptr;
    int result = Ffmpeg().swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_FLTP, OutRate, &in,
                                              static_cast<AVSampleFormat>(InFormat), InRate, 0, nullptr);
    // The resampler has copied both layouts by now, so they can be freed before any error is
    // raised.
    Ffmpeg().av_channel_layout_uninit(&in);
    Ffmpeg().av_channel_layout_uninit(&out);
    // Owned before the result is checked, so that a throw does not leak it.
    Resampler.reset(resampler);
    if (result >= 0) result = Ffmpeg().swr_init(resampler);
    if (result < 0) Fail("its audio cannot be converted (" + FfmpegText(result) + ")");
}

TSampleBlock TDecoder::TState::Resample(const std::uint8_t* const* Input, int Count) {
    // An upper bound that includes samples still held from earlier calls: 1152 samples taken from
    // 48000 to 44100 Hz need room for about 1059, plus those.
    const int room = Ffmpeg().swr_get_out_samples(Resampler.get(), Count);
    if (room < 0) Fail(FfmpegText(room));
    // The buffers grow and never shrink, so after the first few frames there is mostly nothing to
    // allocate.
    for (int c = 0; c < OutChannels; ++c)
        if (Out[c].size() < static_cast<std::size_t>(room)) Out[c].resize(static_cast<std::size_t>(room));
    std::uint8_t* out[2] = {reinterpret_cast<std::uint8_t*>(Out[0].data()),
                            reinterpret_cast<std::uint8_t*>(Out[1].data())};
    const int got = Ffmpeg().swr_convert(Resampler.get(), out, room, const_cast<const std::uint8_t**>(Input), Count);
    if (got < 0) Fail(FfmpegText(got));
    Samples += got;
    TSampleBlock block;
    block.Channels[0] = Out[0].data();
    // For mono both pointers lead to the same samples, so a caller may read two channels either
    // way.
    block.Channels[1] = OutChannels == 2 ? Out[1].data() : Out[0].data();
    block.Count = got;
    return block;
}

// Goes through three stages kept in the state: frames from the codec, then one drain of the
// resampler, then empty blocks at each further call.
TSampleBlock TDecoder::Read() {
    TState& state = *FState;
    while (!state.DecoderDone) {
        const int result = Ffmpeg().avcodec_receive_frame(state.Codec.get(), state.Frame.get());
        if (result == AVERROR(EAGAIN)) {
            // After the end of the input the codec may no longer ask for more; feeding it again
            // could go on without end.
            if (state.InputDone) state.Fail("its decoder stopped before the end of the stream");
            state.Feed();
            continue;
        }
        if (result == AVERROR_EOF) {
            state.DecoderDone = true;
            break;
        }
        if (result < 0) state.Fail(FfmpegText(result));
        AVFrame& frame = *state.Frame;
        state.PrepareResampler(frame);
        const TSampleBlock block = state.Resample(frame.extended_data, frame.nb_samples);
        // The samples have been converted into Out or are held in the resampler, so the frame's
        // buffers can go.
        Ffmpeg().av_frame_unref(&frame);
        // The resampler may keep all of a short frame back. The loop then goes on, because a block
        // of 0 samples would tell the caller that the stream is over.
        if (block.Count > 0) return block;
    }
    if (!state.Drained && state.Resampler) {
        state.Drained = true;
        // Null input makes the resampler give out its remaining samples. There is no resampler if
        // no frame ever came.
        const TSampleBlock block = state.Resample(nullptr, 0);
        if (block.Count > 0) return block;
    }
    // A stream that ends without a single sample is an error, not an empty song.
    if (state.Samples == 0) state.Fail("it holds no audio samples");
    return {};
}

}  // namespace orvanta
