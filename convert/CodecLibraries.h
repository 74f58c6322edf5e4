#pragma once
// FFmpeg's and LAME's functions, from their libraries opened the first time a
// song is converted rather than when a program starts: linked in, they bring
// a hundred more libraries into every program and every command (some 25 MB
// and 20 ms at each start), although most never convert a song.

extern "C" {
#include <lame.h>
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

namespace orvanta {

// clang-format off
// The functions the decoder calls, each by the name it has in FFmpeg.
#define ORVANTA_FFMPEG_FUNCTIONS(X) \
    X(av_channel_layout_compare) \
    X(av_channel_layout_copy) \
    X(av_channel_layout_default) \
    X(av_channel_layout_uninit) \
    X(av_find_best_stream) \
    X(av_frame_alloc) \
    X(av_frame_free) \
    X(av_frame_unref) \
    X(av_log_set_level) \
    X(av_packet_alloc) \
    X(av_packet_free) \
    X(av_packet_unref) \
    X(av_read_frame) \
    X(av_strerror) \
    X(avcodec_alloc_context3) \
    X(avcodec_free_context) \
    X(avcodec_open2) \
    X(avcodec_parameters_to_context) \
    X(avcodec_receive_frame) \
    X(avcodec_send_packet) \
    X(avformat_close_input) \
    X(avformat_find_stream_info) \
    X(avformat_open_input) \
    X(swr_alloc_set_opts2) \
    X(swr_convert) \
    X(swr_free) \
    X(swr_get_out_samples) \
    X(swr_init)

// The functions the encoder calls.
#define ORVANTA_LAME_FUNCTIONS(X) \
    X(lame_close) \
    X(lame_encode_buffer_ieee_float) \
    X(lame_encode_flush) \
    X(lame_get_lametag_frame) \
    X(lame_init) \
    X(lame_init_params) \
    X(lame_set_VBR) \
    X(lame_set_VBR_quality) \
    X(lame_set_bWriteVbrTag) \
    X(lame_set_brate) \
    X(lame_set_in_samplerate) \
    X(lame_set_mode) \
    X(lame_set_num_channels) \
    X(lame_set_out_samplerate) \
    X(lame_set_write_id3tag_automatic)
// clang-format on

// Name is a declarator here, which parentheses would break.
#define ORVANTA_CODEC_POINTER(Name) decltype(&::Name) Name = nullptr;  // NOLINT(bugprone-macro-parentheses)

struct TFfmpegFunctions {
    ORVANTA_FFMPEG_FUNCTIONS(ORVANTA_CODEC_POINTER)
};

struct TLameFunctions {
    ORVANTA_LAME_FUNCTIONS(ORVANTA_CODEC_POINTER)
};

#undef ORVANTA_CODEC_POINTER

// The functions, their libraries opened on the first call (from any thread).
// Raises EConvertError ("The song cannot be converted: %s") when a library or
// a function of it cannot be found.
const TFfmpegFunctions& Ffmpeg();
const TLameFunctions& Lame();

}  // namespace orvanta
