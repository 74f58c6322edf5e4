/*
 * Builds an MP3 file in memory from a recipe and can write it to disk. MakeMp3 lays out the silent
 * audio frames first, because the optional header frame states their total size, and then joins
 * the leading bytes, header frame, audio and trailing bytes. Header and audio frames both come
 * from PutFrame, which relies on the rate and bitrate tables for its header bits and on
 * Mp3FrameBytes for its size. The length functions compute from the recipe alone, without reading
 * a file. Unsupported rates and bitrates end in std::invalid_argument.
 */
#include "support/Mp3Maker.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>

#include "common/Bytes.h"

namespace orvanta {

namespace {

// A value's position is the four-bit index stored in the frame header, so the order must not
// change. Entry 0 is a placeholder that the lookups skip, and the ascending order lets
// HeaderFrameBitrate stop at the first fit.
constexpr std::array<int, 15> kMpeg1Bitrates = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 15> kMpeg2Bitrates = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
// Position here is the two-bit rate index of the frame header, in both rate tables.
constexpr std::array<int, 3> kMpeg1Rates = {44100, 48000, 32000};
constexpr std::array<int, 3> kMpeg2Rates = {22050, 24000, 16000};

struct Layout {
    bool Mpeg1 = true;
    int RateIndex = 0;
};

// 48000 gives MPEG-1 with index 1, and 22050 gives MPEG-2 with index 0. A rate in neither table,
// such as 8000, throws.
Layout LayoutFor(int SampleRate) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (kMpeg1Rates[i] == SampleRate) return {true, static_cast<int>(i)};
        if (kMpeg2Rates[i] == SampleRate) return {false, static_cast<int>(i)};
    }
    throw std::invalid_argument("Mp3Maker: no Layer III sample rate " + std::to_string(SampleRate));
}

int BitrateIndex(bool Mpeg1, int Bitrate) {
    const auto& table = Mpeg1 ? kMpeg1Bitrates : kMpeg2Bitrates;
    // The search starts after the placeholder, so a bitrate of 0 is refused. 128 is found at index
    // 9 for MPEG-1 and at 12 for MPEG-2.
    const auto found = std::find(table.begin() + 1, table.end(), Bitrate);
    if (found == table.end()) throw std::invalid_argument("Mp3Maker: no Layer III bitrate " + std::to_string(Bitrate));
    return static_cast<int>(found - table.begin());
}

// Samples per frame / 8 bits * 1000 for kilobits: 1152 / 8 * 1000 = 144000, and 576 / 8 * 1000 =
// 72000.
int Coefficient(bool Mpeg1) { return Mpeg1 ? 144000 : 72000; }

int SideInfoBytes(bool Mpeg1, bool Mono) {
    if (Mpeg1) return Mono ? 17 : 32;
    return Mono ? 9 : 17;
}

// One frame of silence: its header, then side information and main data all
// zero (no coded coefficients), which every decoder plays as quiet samples.
void PutFrame(bytes::Buffer& out, const Mp3Recipe& Recipe, int Bitrate, bool Padded) {
    const Layout layout = LayoutFor(Recipe.SampleRate);
    // The size must agree with the padding bit set below, as a decoder finds the next frame from
    // the header alone.
    const int size = Mp3FrameBytes(Recipe.SampleRate, Bitrate) + (Padded ? 1 : 0);
    const std::size_t start = out.size();
    bytes::PutU8(out, 0xFF);
    bytes::PutU8(out, layout.Mpeg1 ? 0xFB : 0xF3);  // sync, version, Layer III, no CRC
    // Bitrate index, rate index and padding bit share this byte: 128 kbit/s at 44100 Hz gives
    // 0x90, or 0x92 when padded.
    bytes::PutU8(out, static_cast<std::uint8_t>((BitrateIndex(layout.Mpeg1, Bitrate) << 4) | (layout.RateIndex << 2) |
                                                (Padded ? 2 : 0)));
    bytes::PutU8(out, Recipe.Mono ? 0xC4 : 0x04);  // channel mode, original
    // The size counts from this frame's start, since the buffer may already hold earlier frames.
    out.resize(start + static_cast<std::size_t>(size), 0);
}

// The smallest bitrate whose frame holds Needed bytes, preferring the stream's first.
int HeaderFrameBitrate(const Mp3Recipe& Recipe, int Needed) {
    // A stereo Xing header needs 192 bytes in MPEG-1. At 44100 Hz a 32 kbit/s frame has 104, so
    // the table is searched: 56 gives 182, and 64 is taken with 208.
    if (Mp3FrameBytes(Recipe.SampleRate, Recipe.Bitrates.front()) >= Needed) return Recipe.Bitrates.front();
    const auto& table = LayoutFor(Recipe.SampleRate).Mpeg1 ? kMpeg1Bitrates : kMpeg2Bitrates;
    for (std::size_t i = 1; i < table.size(); ++i)
        if (Mp3FrameBytes(Recipe.SampleRate, table[i]) >= Needed) return table[i];
    throw std::invalid_argument("Mp3Maker: the header does not fit a frame");
}

void PutLameTag(bytes::Buffer& out, const Mp3Recipe& Recipe) {
    // The fields here add up to 36 bytes, the room HeaderFrame reserves for them.
    bytes::PutFixedText(out, "LAME3.100", 9);
    bytes::PutU8(out, Recipe.Bitrates.size() > 1 ? 0x04 : 0x01);  // tag revision 0, VBR method
    bytes::PutU8(out, 0);                                         // lowpass
    bytes::PutU32BE(out, 0);                                      // peak signal amplitude
    bytes::PutU16BE(out, 0);                                      // radio replay gain
    bytes::PutU16BE(out, 0);                                      // audiophile replay gain
    bytes::PutU8(out, 0);                                         // encoding flags, ATH type
    bytes::PutU8(out, 0);                                         // bitrate
    // Each value must lie in 0 to 4095, or it spills out of its 12 bits. Delay 576 and padding
    // 1000 give 24 03 E8.
    bytes::PutU24BE(out, (static_cast<std::uint32_t>(Recipe.EncoderDelay) << 12) |
                             static_cast<std::uint32_t>(Recipe.Padding));  // delay, padding: 12 bits each
    bytes::PutU8(out, 0);                                                  // misc
    bytes::PutU8(out, 0);                                                  // MP3 gain
    bytes::PutU16BE(out, 0);                                               // preset, surround
    bytes::PutU32BE(out, 0);                                               // music length
    bytes::PutU16BE(out, 0);                                               // music CRC
    bytes::PutU16BE(out, 0);                                               // tag CRC
}

// The header frame: a silent frame whose main data carries the counts.
bytes::Buffer HeaderFrame(const Mp3Recipe& Recipe, std::uint32_t AudioBytes) {
    const Layout layout = LayoutFor(Recipe.SampleRate);
    // VBRI stands at a fixed 36 bytes whatever the channel mode. The Xing fields follow the side
    // information: at 36 for MPEG-1 stereo, 21 for MPEG-1 mono or MPEG-2 stereo, and 13 for MPEG-2
    // mono.
    const int offset = Recipe.Header == Mp3Header::Vbri ? 36 : 4 + SideInfoBytes(layout.Mpeg1, Recipe.Mono);
    // The VBRI fields take 26 bytes. The Xing fields take 120, and the 36 of the LAME tag are
    // reserved even when none is written, so LameTag does not alter the bitrate chosen.
    const int needed = offset + (Recipe.Header == Mp3Header::Vbri ? 26 : 120 + 36);
    const int bitrate = HeaderFrameBitrate(Recipe, needed);
    const auto frame_bytes = static_cast<std::uint32_t>(Mp3FrameBytes(Recipe.SampleRate, bitrate));
    const std::uint32_t frames = Recipe.HeaderFrames.value_or(static_cast<std::uint32_t>(Recipe.Frames));
    // The byte total includes the header frame itself, while the frame count above leaves it out.
    const std::uint32_t total = Recipe.HeaderBytes.value_or(frame_bytes + AudioBytes);

    bytes::Buffer fields;
    if (Recipe.Header == Mp3Header::Vbri) {
        bytes::PutBytes(fields, "VBRI");
        bytes::PutU16BE(fields, 1);  // version
        bytes::PutU16BE(fields, static_cast<std::uint16_t>(Recipe.EncoderDelay));
        bytes::PutU16BE(fields, 75);  // quality
        bytes::PutU32BE(fields, total);
        bytes::PutU32BE(fields, frames);
        bytes::PutU16BE(fields, 0);  // table of contents: no entries
        bytes::PutU16BE(fields, 1);  // scale
        bytes::PutU16BE(fields, 2);  // entry size
        bytes::PutU16BE(fields, 1);  // frames per entry
    } else {
        bytes::PutBytes(fields, Recipe.Bitrates.size() > 1 ? "Xing" : "Info");
        bytes::PutU32BE(fields, 0x0F);  // frames, bytes, table of contents, quality
        bytes::PutU32BE(fields, frames);
        bytes::PutU32BE(fields, total);
        // An evenly rising seek table in 256ths of the file: entry 50 is 128 and entry 99 is 253.
        for (int i = 0; i < 100; ++i) bytes::PutU8(fields, static_cast<std::uint8_t>(i * 256 / 100));
        bytes::PutU32BE(fields, 57);  // quality
        if (Recipe.LameTag) PutLameTag(fields, Recipe);
    }

    bytes::Buffer frame;
    // Unpadded, so that its size matches the frame_bytes already counted in the total.
    PutFrame(frame, Recipe, bitrate, false);
    // This overwrites zeros inside the frame and does not lengthen it; the bitrate was chosen so
    // that the fields fit.
    std::copy(fields.begin(), fields.end(), frame.begin() + offset);
    return frame;
}

}  // namespace

int Mp3SamplesPerFrame(int SampleRate) { return LayoutFor(SampleRate).Mpeg1 ? 1152 : 576; }

int Mp3FrameBytes(int SampleRate, int Bitrate) {
    // The division drops the fraction: 144000 * 128 / 44100 gives 417, and MakeMp3 makes up the
    // rest with padding bytes.
    return Coefficient(LayoutFor(SampleRate).Mpeg1) * Bitrate / SampleRate;
}

std::int64_t Mp3Samples(const Mp3Recipe& Recipe) {
    // A VBRI frame is a silent frame that decoders play; an Info/Xing frame is skipped.
    const int frames = Recipe.Frames + (Recipe.Header == Mp3Header::Vbri ? 1 : 0);
    return std::int64_t{frames} * Mp3SamplesPerFrame(Recipe.SampleRate);
}

// The product needs 64 bits: 2500 frames at 48000 Hz are 2,880,000 samples, and times 1000 that
// exceeds a 32-bit int before the division gives 60000.
std::int64_t Mp3Milliseconds(const Mp3Recipe& Recipe) { return Mp3Samples(Recipe) * 1000 / Recipe.SampleRate; }

std::string MakeMp3(const Mp3Recipe& Recipe) {
    // This has to come first: the modulo below and front() in HeaderFrameBitrate need at least one
    // bitrate.
    if (Recipe.Bitrates.empty()) throw std::invalid_argument("Mp3Maker: no bitrate");
    const Layout layout = LayoutFor(Recipe.SampleRate);
    const int coefficient = Coefficient(layout.Mpeg1);

    bytes::Buffer audio;
    // Padding as encoders spread it: a byte more whenever the fractions add up.
    int remainder = 0;
    for (int i = 0; i < Recipe.Frames; ++i) {
        const int bitrate = Recipe.Bitrates[static_cast<std::size_t>(i) % Recipe.Bitrates.size()];
        // At 128 kbit/s and 44100 Hz each frame adds 42300. The first stays below 44100 and has
        // 417 bytes; the second reaches 84600, gets a padding byte and leaves 40500. Each addition
        // is below SampleRate, so one subtraction is enough.
        remainder += coefficient * bitrate % Recipe.SampleRate;
        const bool padded = remainder >= Recipe.SampleRate;
        if (padded) remainder -= Recipe.SampleRate;
        PutFrame(audio, Recipe, bitrate, padded);
    }

    std::string file = Recipe.Before;
    if (Recipe.Header != Mp3Header::None) {
        const bytes::Buffer header = HeaderFrame(Recipe, static_cast<std::uint32_t>(audio.size()));
        file.append(header.begin(), header.end());
    }
    file.append(audio.begin(), audio.end());
    file += Recipe.After;
    return file;
}

void WriteMp3(const std::filesystem::path& Path, const Mp3Recipe& Recipe) {
    // The bytes are made before the file is opened, so an invalid recipe throws without emptying
    // an existing file.
    const std::string bytes = MakeMp3(Recipe);
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + Path.string());
}

}  // namespace orvanta
