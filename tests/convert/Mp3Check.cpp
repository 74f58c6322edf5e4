/*
 * Reads a finished MP3 in two separate ways and measures the tone in its samples. One path decodes
 * the whole file through libmpg123 into a vector per channel; the other picks the Xing/Info fields
 * out of the raw bytes without any decoder, so the two can be checked against each other. The tone
 * fit works on one channel's samples, whatever their origin. The functions share no state and may
 * be called in any order. A file that cannot be opened for decoding adds a test failure and gives
 * no channels, so callers check the channel count before they index the samples, whereas an absent
 * Info frame only leaves its kind empty.
 */
#include "Mp3Check.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include <cmath>
#include <numbers>

#include "support/TempDir.h"

namespace orvanta {

TDecodedMp3 DecodeMp3(const std::filesystem::path& Path) {
    TDecodedMp3 decoded;
    mpg123_init();
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (handle == nullptr) {
        ADD_FAILURE() << "cannot start libmpg123";
        return decoded;
    }
    // Every sample of every frame, as the media length service counts them.
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    int encoding = 0;
    if (mpg123_open(handle, Path.c_str()) != MPG123_OK ||
        mpg123_getformat(handle, &decoded.Rate, &decoded.Channels, &encoding) != MPG123_OK) {
        ADD_FAILURE() << "libmpg123 cannot open " << Path << ": " << mpg123_strerror(handle);
        mpg123_delete(handle);
        return {};
    }
    // Output is pinned to the file's own rate and channels in signed 16-bit form, so the bytes
    // read below can be taken as shorts. The rate and channels must therefore be known from
    // mpg123_getformat first.
    mpg123_format_none(handle);
    mpg123_format(handle, decoded.Rate, decoded.Channels, MPG123_ENC_SIGNED_16);
    decoded.Samples.resize(static_cast<std::size_t>(decoded.Channels));
    std::vector<short> buffer(16384);
    for (;;) {
        std::size_t done = 0;
        const int result = mpg123_read(handle, buffer.data(), buffer.size() * sizeof(short), &done);
        // What was read is stored before the result is looked at, so samples that come along with
        // an end or an error are not lost. They are interleaved: in stereo, even positions go to
        // the first channel and odd ones to the second. Division by 32768 maps -32768 to -1.0.
        for (std::size_t i = 0; i < done / sizeof(short); ++i)
            decoded.Samples[i % static_cast<std::size_t>(decoded.Channels)].push_back(static_cast<float>(buffer[i]) /
                                                                                      32768.0f);
        if (result == MPG123_DONE) break;
        // MPG123_NEW_FORMAT only announces the format, so reading goes on after it.
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
            ADD_FAILURE() << "libmpg123 fails on " << Path << ": " << mpg123_strerror(handle);
            break;
        }
    }
    mpg123_close(handle);
    mpg123_delete(handle);
    return decoded;
}

TInfoFrame InfoFrameOf(const std::filesystem::path& Path) {
    const std::string file = ReadFile(Path);
    // Reads past the end give 0, so a short file fails the checks below instead of being indexed
    // out of range.
    const auto byte = [&](std::size_t at) { return at < file.size() ? static_cast<unsigned char>(file[at]) : 0u; };
    std::size_t audio = 0;
    // An ID3v2 tag gives its size in four bytes of 7 bits each, not counting its own 10-byte
    // header. Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the audio begins at 267.
    if (file.compare(0, 3, "ID3") == 0) audio = 10 + (byte(6) << 21 | byte(7) << 14 | byte(8) << 7 | byte(9));
    TInfoFrame info;
    if (byte(audio) != 0xFF || (byte(audio + 1) & 0xE0) != 0xE0) return info;
    const bool mono = byte(audio + 3) >> 6 == 3;
    const std::size_t xing = audio + 4 + (mono ? 17 : 32);  // after the MPEG-1 side information
    // The last byte used is lame + 23, which is xing + 143, so 144 bytes must be there.
    if (xing + 144 > file.size()) return info;
    info.Kind = file.substr(xing, 4);
    if (info.Kind != "Xing" && info.Kind != "Info") return {};
    const auto u32 = [&](std::size_t at) {
        return byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    };
    info.Frames = u32(xing + 8);
    // LAME's extension follows the flags, counts, seek table and quality.
    const std::size_t lame = xing + 120;
    // Delay and padding are 12 bits each, packed into three bytes. The bytes 24 04 50 (hex) give a
    // delay of 0x240 = 576 and a padding of 0x450 = 1104.
    info.Delay = static_cast<int>(byte(lame + 21) << 4 | byte(lame + 22) >> 4);
    info.Padding = static_cast<int>((byte(lame + 22) & 0x0F) << 8 | byte(lame + 23));
    return info;
}

TToneFit FitTone(const std::vector<float>& Samples, long Rate, double Frequency) {
    TToneFit fit;
    const auto period = static_cast<double>(Rate) / Frequency;
    const auto begin = static_cast<std::size_t>(Rate / 4);
    // Without at least one period between the two quarter seconds left out, the fit stays all
    // zero.
    if (Samples.size() < 2 * begin + static_cast<std::size_t>(period) + 1) return fit;
    const auto periods = static_cast<std::size_t>(static_cast<double>(Samples.size() - 2 * begin) / period);
    // The range covers whole periods, over which sine and cosine do not mix and each sum below
    // measures its own part. For 72000 samples at 48000 Hz and a 1000 Hz tone, a period is 48
    // samples, begin is 12000, 1000 periods fit, and end is 60000.
    const auto end = begin + static_cast<std::size_t>(std::round(static_cast<double>(periods) * period));
    double a = 0, b = 0, energy = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const double phase = 2 * std::numbers::pi * Frequency * static_cast<double>(i) / static_cast<double>(Rate);
        a += Samples[i] * std::cos(phase);
        b += Samples[i] * std::sin(phase);
        energy += double{Samples[i]} * Samples[i];
    }
    const auto count = static_cast<double>(end - begin);
    // Over whole periods a squared sine averages one half, so a tone of amplitude A sums to A *
    // count / 2, and 2 / count brings A back. Using both parts makes the amplitude independent of
    // the tone's phase.
    a *= 2 / count;
    b *= 2 / count;
    fit.Amplitude = std::sqrt(a * a + b * b);
    // The square root of the fitted sine's share of all the energy. A tone with as much noise
    // energy beside it gives about 0.71, and silence gives 0 rather than a division by zero.
    fit.Correlation = energy > 0 ? std::sqrt(fit.Amplitude * fit.Amplitude / 2 * count / energy) : 0;
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = begin; i + 1 < end; ++i) {
        if (Samples[i] < 0 && Samples[i + 1] >= 0) {
            // The crossing is placed between the two samples by a straight line: -0.1 followed by
            // 0.3 crosses a quarter of the way, at i + 0.25.
            const double at = static_cast<double>(i) + Samples[i] / (Samples[i] - Samples[i + 1]);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    // N crossings enclose N - 1 periods. With fewer than two there is no distance to measure, and
    // the frequency stays 0.
    if (crossings > 1) fit.Frequency = (crossings - 1) * static_cast<double>(Rate) / (last - first);
    return fit;
}

}  // namespace orvanta
