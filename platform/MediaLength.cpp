#include "platform/MediaLength.h"

#include <fcntl.h>
#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "common/Bytes.h"
#include "common/Id3Layout.h"
#include "common/SystemText.h"
#include "platform/FileDescriptor.h"
#include "platform/PositionalRead.h"

namespace orvanta {

namespace {

// ---- Layer III frame headers --------------------------------------------

constexpr std::array<int, 15> kMpeg1Bitrates = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 15> kMpeg2Bitrates = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr std::array<int, 3> kMpeg1Rates = {44100, 48000, 32000};

struct TFrameHeader {
    bool Mpeg1 = true;
    int SampleRate = 0;  // Hz
    int Bitrate = 0;     // kbit/s
    bool Mono = false;
    std::size_t Bytes = 0;  // the whole frame, header included
};

// The Layer III header at p (4 bytes), or nothing when p holds none.
std::optional<TFrameHeader> ParseLayer3Header(const std::uint8_t* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
    const int version = (p[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = (p[1] >> 1) & 3;    // 1: Layer III
    const int bitrate_index = p[2] >> 4;
    const int rate_index = (p[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrate_index == 0 || bitrate_index == 15 || rate_index == 3) return std::nullopt;
    TFrameHeader header;
    header.Mpeg1 = version == 3;
    const int divisor = version == 3 ? 1 : (version == 2 ? 2 : 4);
    header.SampleRate = kMpeg1Rates[static_cast<std::size_t>(rate_index)] / divisor;
    header.Bitrate = (header.Mpeg1 ? kMpeg1Bitrates : kMpeg2Bitrates)[static_cast<std::size_t>(bitrate_index)];
    header.Mono = (p[3] >> 6) == 3;
    const int coefficient = header.Mpeg1 ? 144000 : 72000;
    const int frame_bytes = coefficient * header.Bitrate / header.SampleRate + ((p[2] >> 1) & 1);
    header.Bytes = static_cast<std::size_t>(frame_bytes);
    return header;
}

std::size_t FrameBytes(const TFrameHeader& Like, int Bitrate) {
    return static_cast<std::size_t>((Like.Mpeg1 ? 144000 : 72000) * Bitrate / Like.SampleRate);
}

// Smallest and largest frame of the stream's version and sample rate.
std::size_t SmallestFrame(const TFrameHeader& Like) { return FrameBytes(Like, Like.Mpeg1 ? 32 : 8); }
std::size_t LargestFrame(const TFrameHeader& Like) { return FrameBytes(Like, Like.Mpeg1 ? 320 : 160) + 1; }

// The largest Layer III frame of any kind: 320 kbit/s at 32 kHz, or
// 160 kbit/s at 8 kHz, with the padding byte.
constexpr std::size_t LargestAnyFrame = 144000 * 320 / 32000 + 1;

// ---- Reading the file ----------------------------------------------------------

// Up to Count bytes of the file at Offset, fewer at its end (or where it now
// ends, when it shrank). A failed read gives what was read before it.
std::vector<std::uint8_t> ReadBytes(int Descriptor, std::size_t Offset, std::size_t Count) {
    std::vector<std::uint8_t> out(Count);
    out.resize(ReadFully(Descriptor, out.data(), Count, static_cast<std::int64_t>(Offset)).Bytes);
    return out;
}

// ---- The header frame's counts and the file they must agree with ----------

// Where the audio lies: after any ID3v2 tags, before an ID3v1 record.
struct TAudioSpan {
    std::size_t Start = 0;
    std::size_t End = 0;
};

TAudioSpan AudioSpan(int Descriptor, std::size_t Size) {
    TAudioSpan span{0, Size};
    for (;;) {
        if (span.Start + id3::HeaderSize > Size) break;
        const auto tag = ReadBytes(Descriptor, span.Start, id3::HeaderSize);
        if (tag.size() < id3::HeaderSize ||
            std::memcmp(tag.data(), id3::HeaderIdentifier.data(), id3::HeaderIdentifier.size()) != 0)
            break;
        const bool footer = (tag[id3::FlagsOffset] & id3::FooterFlag) != 0;
        const std::uint32_t size = bytes::TByteReader(tag.data() + id3::SizeOffset, 4).SyncSafe32();
        span.Start += static_cast<std::size_t>(id3::TagSpan(size, footer));
    }
    const std::size_t record = id3::RecordSize;
    if (Size >= record && span.Start <= Size - record) {
        const auto last = ReadBytes(Descriptor, Size - record, id3::RecordIdentifier.size());
        if (last.size() == id3::RecordIdentifier.size() &&
            std::memcmp(last.data(), id3::RecordIdentifier.data(), last.size()) == 0)
            span.End = Size - record;
    }
    if (span.Start > span.End) span.Start = span.End;
    return span;
}

// Whether the audio ends on a frame boundary: some frame of the stream's
// kind in Tail, the last bytes of the audio, ends exactly where Tail does.
bool EndsOnFrame(const std::vector<std::uint8_t>& Tail, const TFrameHeader& Like) {
    for (std::size_t at = 0; at + 4 <= Tail.size(); ++at) {
        const auto header = ParseLayer3Header(Tail.data() + at);
        if (header && header->Mpeg1 == Like.Mpeg1 && header->SampleRate == Like.SampleRate &&
            at + header->Bytes == Tail.size())
            return true;
    }
    return false;
}

struct THeaderCounts {
    bool Xing = true;  // false: VBRI
    std::uint32_t Frames = 0;
    std::uint32_t Bytes = 0;
};

std::size_t XingOffset(const TFrameHeader& header) {
    return 4 + (header.Mpeg1 ? (header.Mono ? 17 : 32) : (header.Mono ? 9 : 17));
}

std::optional<THeaderCounts> ReadHeaderCounts(const std::uint8_t* frame, std::size_t available,
                                              const TFrameHeader& header) {
    const std::size_t xing = XingOffset(header);
    if (xing + 16 <= available &&
        (std::memcmp(frame + xing, "Xing", 4) == 0 || std::memcmp(frame + xing, "Info", 4) == 0)) {
        const std::uint32_t flags = bytes::GetU32BE(frame + xing + 4);
        if ((flags & 3) != 3) return std::nullopt;  // the frame count and the byte count are both needed
        return THeaderCounts{true, bytes::GetU32BE(frame + xing + 8), bytes::GetU32BE(frame + xing + 12)};
    }
    constexpr std::size_t vbri = 36;  // VBRI sits at a fixed place, whatever the side information
    if (vbri + 18 <= available && std::memcmp(frame + vbri, "VBRI", 4) == 0)
        return THeaderCounts{false, bytes::GetU32BE(frame + vbri + 14), bytes::GetU32BE(frame + vbri + 10)};
    return std::nullopt;
}

// The counts of the stream's header frame, or nothing when there is no header
// or it does not agree with the file. The counts agree when the byte count is
// the size of the audio, the average frame is one the stream's kind can have
// (for a CBR "Info" stream: the size of its first audio frame), and the audio
// ends on a frame boundary. A truncated file fails the first test, a header
// with a made-up frame count the second.
std::optional<THeaderCounts> TrustedHeader(int Descriptor, std::size_t Size) {
    const TAudioSpan span = AudioSpan(Descriptor, Size);
    const std::size_t audio = span.End - span.Start;
    if (audio < 4) return std::nullopt;
    // The header frame and the header of the first audio frame. A file that
    // reads shorter than its size has shrunk: no header is trusted then.
    const auto head = ReadBytes(Descriptor, span.Start, std::min(audio, LargestAnyFrame + 4));
    if (head.size() < 4) return std::nullopt;
    const std::uint8_t* frame = head.data();
    const auto header = ParseLayer3Header(frame);
    if (!header || audio <= header->Bytes + 4 || head.size() < header->Bytes + 4) return std::nullopt;
    const auto counts = ReadHeaderCounts(frame, header->Bytes, *header);
    if (!counts || counts->Frames == 0) return std::nullopt;

    // The byte count covers the header frame and the audio frames; some
    // encoders count an ID3v1 record behind them too.
    if (counts->Bytes != audio && counts->Bytes != Size - span.Start) return std::nullopt;
    const std::size_t frame_bytes = audio - header->Bytes;
    const std::size_t frames = counts->Frames;
    if (frame_bytes < frames * SmallestFrame(*header) || frame_bytes > frames * LargestFrame(*header))
        return std::nullopt;
    if (counts->Xing && std::memcmp(frame + XingOffset(*header), "Info", 4) == 0) {
        const auto first = ParseLayer3Header(frame + header->Bytes);
        if (!first) return std::nullopt;
        const std::size_t unpadded = FrameBytes(*first, first->Bitrate);
        if (frame_bytes < frames * unpadded || frame_bytes > frames * (unpadded + 1)) return std::nullopt;
    }
    const std::size_t reach = std::min(audio, LargestFrame(*header));
    const auto tail = ReadBytes(Descriptor, span.End - reach, reach);
    if (tail.size() < reach || !EndsOnFrame(tail, *header)) return std::nullopt;
    return counts;
}

// ---- libmpg123 ---------------------------------------------------------------

struct THandleDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};

}  // namespace

// The open file, which libmpg123 reads through the callbacks below: its
// descriptor, the read position that libmpg123 moves, and one buffer of the
// file's bytes that pread fills. Nothing is mapped into memory, so a file
// that shrinks meanwhile only reads short, as at its end, and never faults.
struct TMpg123MediaLength::TState {
    // Reads ahead start small, so that opening a file and a look at its end
    // (libmpg123 seeks there for an ID3v1 record) cost little, and double
    // while libmpg123 reads on, as a scan of every frame does.
    static constexpr std::size_t SmallestReadAhead = std::size_t{16} << 10;
    static constexpr std::size_t LargestReadAhead = std::size_t{128} << 10;

    std::unique_ptr<mpg123_handle, THandleDeleter> Handle;
    std::string FileName;
    TFileDescriptor Descriptor;
    std::size_t Size = 0;  // of a regular file, when it was opened
    off_t Position = 0;
    std::vector<std::uint8_t> Buffer = std::vector<std::uint8_t>(LargestReadAhead);
    off_t BufferStart = 0;
    std::size_t BufferLength = 0;
    std::size_t ReadAhead = 0;
    int ReadError = 0;  // errno of a failed read, for the error message
    long Rate = 0;
    bool Open = false;

    static mpg123_ssize_t Read(void* state, void* buffer, size_t count);
    static off_t Seek(void* state, off_t offset, int whence);
    bool Refill();
    void Release() noexcept;
    std::string FailureText(const std::string& Why) const;
};

mpg123_ssize_t TMpg123MediaLength::TState::Read(void* state, void* buffer, size_t count) {
    auto& self = *static_cast<TState*>(state);
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const off_t in_buffer = self.Position - self.BufferStart;
        if (in_buffer >= 0 && static_cast<std::size_t>(in_buffer) < self.BufferLength) {
            const auto at = static_cast<std::size_t>(in_buffer);
            const std::size_t n = std::min(count - done, self.BufferLength - at);
            std::memcpy(out + done, self.Buffer.data() + at, n);
            done += n;
            self.Position += static_cast<off_t>(n);
            continue;
        }
        if (!self.Refill()) {
            if (self.ReadError != 0 && done == 0) return -1;
            break;
        }
    }
    return static_cast<mpg123_ssize_t>(done);
}

// Fills the buffer from the read position; false at the end of the file or
// when the read fails.
bool TMpg123MediaLength::TState::Refill() {
    const bool sequential = Position == BufferStart + static_cast<off_t>(BufferLength);
    ReadAhead = sequential ? std::clamp(2 * ReadAhead, SmallestReadAhead, LargestReadAhead) : SmallestReadAhead;
    // No more than a regular file holds, so that a read near its end is not
    // followed by one more that meets the end.
    std::size_t count = ReadAhead;
    if (Size > 0 && static_cast<std::size_t>(Position) < Size)
        count = std::min(count, Size - static_cast<std::size_t>(Position));
    const TReadResult read = ReadFully(Descriptor.Handle(), Buffer.data(), count, Position);
    // Bytes read before a failure are used; the next read meets it again.
    if (read.Bytes == 0) ReadError = read.Error;
    BufferStart = Position;
    BufferLength = read.Bytes;
    return read.Bytes > 0;
}

off_t TMpg123MediaLength::TState::Seek(void* state, off_t offset, int whence) {
    auto& self = *static_cast<TState*>(state);
    off_t base = 0;
    if (whence == SEEK_CUR) base = self.Position;
    if (whence == SEEK_END) base = static_cast<off_t>(self.Size);
    if (base + offset < 0) return -1;
    self.Position = base + offset;
    return self.Position;
}

void TMpg123MediaLength::TState::Release() noexcept {
    if (Open) mpg123_close(Handle.get());
    Open = false;
    Descriptor.Close();
    Size = 0;
    Position = 0;
    BufferStart = 0;
    BufferLength = 0;
    ReadAhead = 0;
    ReadError = 0;
    Rate = 0;
}

std::string TMpg123MediaLength::TState::FailureText(const std::string& Why) const {
    const std::string text = "Cannot open " + Quoted(FileName) + " as MPEG audio: " + Why;
    return ReadError != 0 ? WithSystemReason(text, ReadError) : text;
}

TMpg123MediaLength::TMpg123MediaLength() : FState(std::make_unique<TState>()) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    int error = MPG123_OK;
    FState->Handle.reset(mpg123_new(nullptr, &error));
    if (!FState->Handle)
        throw EMediaLengthException(std::string("Cannot start libmpg123: ") + mpg123_plain_strerror(error));
    mpg123_handle* handle = FState->Handle.get();
    // Every sample of every frame counts, so that a header and a scan give
    // the same length; the tags are read elsewhere.
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0.0);
    if (mpg123_replace_reader_handle(handle, &TState::Read, &TState::Seek, nullptr) != MPG123_OK)
        throw EMediaLengthException(std::string("Cannot start libmpg123: ") + mpg123_strerror(handle));
}

TMpg123MediaLength::~TMpg123MediaLength() { Close(); }

void TMpg123MediaLength::Open(const std::string& FileName) {
    Close();
    TState& state = *FState;
    state.FileName = FileName;
    // Without O_NONBLOCK a named pipe would keep the open waiting for a
    // writer, and a terminal the reads for input; a regular file ignores it.
    state.Descriptor = TFileDescriptor(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!state.Descriptor.IsOpen()) throw EMediaLengthException(FileErrorText("Cannot open %s", FileName, errno));
    struct stat info {};
    if (::fstat(state.Descriptor.Handle(), &info) == 0 && S_ISREG(info.st_mode))
        state.Size = static_cast<std::size_t>(info.st_size);
    mpg123_handle* handle = state.Handle.get();
    // A file of no bytes is said to be empty, whatever libmpg123 makes of it.
    const bool empty = state.Size == 0 && S_ISREG(info.st_mode);
    if (mpg123_open_handle(handle, &state) != MPG123_OK) {
        const std::string text = state.FailureText(mpg123_strerror(handle));
        const bool read_failed = state.ReadError != 0;
        Close();
        if (!read_failed) throw ENoMpegAudio(text, empty);
        throw EMediaLengthException(text);
    }
    state.Open = true;
    // The first frame's format: libmpg123 searches the file for MPEG audio.
    int channels = 0;
    int encoding = 0;
    const int result = mpg123_getformat(handle, &state.Rate, &channels, &encoding);
    if (result != MPG123_OK || state.Rate <= 0) {
        std::string why = result == MPG123_DONE ? "libmpg123 finds no MPEG audio in it" : mpg123_strerror(handle);
        if (result == MPG123_DONE && mpg123_errcode(handle) != MPG123_OK)
            why += " (" + std::string(mpg123_strerror(handle)) + ")";
        const std::string text = state.FailureText(why);
        const bool read_failed = state.ReadError != 0;
        Close();
        if (!read_failed) throw ENoMpegAudio(text, empty);
        throw EMediaLengthException(text);
    }
}

std::int64_t TMpg123MediaLength::Length() {
    TState& state = *FState;
    if (!state.Open) throw EMediaLengthException("No song file is open to measure");
    mpg123_handle* handle = state.Handle.get();
    FScanned = false;
    std::int64_t samples = -1;
    const auto header = state.Size > 0 ? TrustedHeader(state.Descriptor.Handle(), state.Size) : std::nullopt;
    const int samples_per_frame = mpg123_spf(handle);
    if (header && samples_per_frame > 0) {
        // libmpg123 skips an Info/Xing frame, whose count it reads itself (the
        // count is taken only when it read the same one), but plays a VBRI
        // frame as audio.
        if (!header->Xing)
            samples = (std::int64_t{header->Frames} + 1) * samples_per_frame;
        else if (mpg123_framelength(handle) == std::int64_t{header->Frames})
            samples = std::int64_t{header->Frames} * samples_per_frame;
    }
    bool scanned = true;
    if (samples < 0) {
        FScanned = true;
        scanned = mpg123_scan(handle) == MPG123_OK;
        samples = scanned ? mpg123_length(handle) : -1;
    }
    // A file that grew or shrank while it was read has no one length, and
    // whatever else went wrong with it is down to that.
    struct stat info {};
    if (state.Size > 0 &&
        (::fstat(state.Descriptor.Handle(), &info) != 0 || static_cast<std::size_t>(info.st_size) != state.Size))
        throw EMediaLengthException("Cannot measure " + Quoted(state.FileName) +
                                    ": the file changed while it was read");
    if (!scanned) throw EMediaLengthException(state.FailureText(mpg123_strerror(handle)));
    if (samples <= 0) throw EMediaLengthException(state.FailureText("libmpg123 reports no length"));
    return samples * 1000 / state.Rate;
}

void TMpg123MediaLength::Close() noexcept { FState->Release(); }

std::int64_t MeasureLength(IMediaLength& Media, const std::string& FileName) {
    TMediaLengthCloser closer(Media);
    Media.Open(FileName);
    return Media.Length();
}

}  // namespace orvanta
