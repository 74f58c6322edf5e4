/*
 * Packs and unpacks frame data in place: the stream's bytes move to a temporary file, the stream
 * is emptied, and zlib's output goes back into it in 4096-byte blocks. Both directions end with
 * the stream at position 0. If unpacking raises, the stream holds only partial output, so
 * ReadFrames keeps its own copy to restore.
 */
#include "tags/FrameCompression.h"

#include <zlib.h>

#include "tags/StreamCopy.h"
#include "tags/TempFile.h"

namespace orvanta {

namespace {

constexpr std::size_t BlockSize = 4096;

[[noreturn]] void ZlibError(const z_stream& stream) {
    const std::string reason = "its compressed data cannot be unpacked";
    // zlib may leave msg null, as when inflate asks for a preset dictionary.
    if (stream.msg == nullptr) throw EFrameDataError("Error", reason);
    throw EFrameDataError(std::string("Error: ") + stream.msg, reason + " (" + stream.msg + ")");
}

// inflateEnd/deflateEnd run however the work ends.
struct TInflater {
    z_stream Stream{};
    TInflater() {
        if (inflateInit(&Stream) != Z_OK) ZlibError(Stream);
    }
    ~TInflater() { inflateEnd(&Stream); }
};

struct TDeflater {
    z_stream Stream{};
    TDeflater() {
        if (deflateInit(&Stream, 9) != Z_OK) ZlibError(Stream);
    }
    ~TDeflater() { deflateEnd(&Stream); }
};

// Moves the stream's content into a new temporary file, emptying the stream.
void StageInTempFile(TMemoryStream& Data, TTempFile& Temp) {
    Data.SetPosition(0);
    CopyStreamBlocks(Data, Temp.Stream(), static_cast<std::int64_t>(Data.Size()));
    Data.Clear();
    Temp.Stream().SetPosition(0);
}

}  // namespace

void CompressFrameData(TMemoryStream& Stream) {
    TTempFile temp;
    StageInTempFile(Stream, temp);
    TDeflater deflater;
    std::uint8_t in[BlockSize];
    std::uint8_t out[BlockSize];
    int flush = Z_NO_FLUSH;
    do {
        const std::size_t got = temp.Stream().Read(in, sizeof in);
        // A short read marks the end. For 8192 bytes the reads give 4096, 4096 and 0, and that
        // empty last read still has to pass Z_FINISH, or the zlib stream would lack its end.
        flush = got < sizeof in ? Z_FINISH : Z_NO_FLUSH;
        deflater.Stream.next_in = in;
        deflater.Stream.avail_in = static_cast<uInt>(got);
        // A full output block may mean more is pending, so deflate runs again on the same input
        // until it leaves room.
        do {
            deflater.Stream.next_out = out;
            deflater.Stream.avail_out = sizeof out;
            const int result = deflate(&deflater.Stream, flush);
            if (result == Z_STREAM_ERROR) ZlibError(deflater.Stream);
            Stream.Write(out, sizeof out - deflater.Stream.avail_out);
        } while (deflater.Stream.avail_out == 0);
    } while (flush != Z_FINISH);
    Stream.SetPosition(0);
}

void DecompressFrameData(TMemoryStream& Stream, std::size_t Limit) {
    TTempFile temp;
    StageInTempFile(Stream, temp);
    TInflater inflater;
    std::uint8_t in[BlockSize];
    std::uint8_t out[BlockSize];
    bool input_left = true;
    for (;;) {
        if (inflater.Stream.avail_in == 0 && input_left) {
            const std::size_t got = temp.Stream().Read(in, sizeof in);
            input_left = got == sizeof in;
            inflater.Stream.next_in = in;
            inflater.Stream.avail_in = static_cast<uInt>(got);
        }
        inflater.Stream.next_out = out;
        inflater.Stream.avail_out = sizeof out;
        const int result = inflate(&inflater.Stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof out - inflater.Stream.avail_out;
        // Checked before writing, so the stream never grows past Limit: with Limit 10000 and 8192
        // bytes held, another 4096 raises. ReadFrames passes what earlier frames left of its
        // budget.
        if (static_cast<std::size_t>(Stream.Size()) + produced > Limit) {
            const std::string reason = "the tag's compressed frames unpack to more than " +
                                       std::to_string(MaxDecompressedFrameSize >> 20) + " MiB";
            throw EFrameDataError("Error: " + reason, reason);
        }
        Stream.Write(out, produced);
        if (result == Z_STREAM_END) break;
        // Data that ends early gives what was inflated so far.
        if (result == Z_BUF_ERROR && inflater.Stream.avail_in == 0 && !input_left) break;
        if (result != Z_OK && result != Z_BUF_ERROR) ZlibError(inflater.Stream);
        // Data cut inside the zlib header ends here: inflate takes the last byte, returns Z_OK and
        // produces nothing.
        if (produced == 0 && inflater.Stream.avail_in == 0 && !input_left) break;
    }
    Stream.SetPosition(0);
}

}  // namespace orvanta
