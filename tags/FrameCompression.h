#pragma once
// zlib compression of frame data, staged in a temporary file so that no
// second copy of a large frame is held in memory.

#include <cstddef>

#include <string>

#include "platform/MemoryStream.h"
#include "tags/ID3Exception.h"

namespace orvanta {

// Frame data that cannot be unpacked: zlib refuses it, or it unpacks to more
// than the limit. Reason says which, for a list of the frames left unread.
class EFrameDataError : public EID3Exception {
public:
    EFrameDataError(const std::string& Message, std::string Reason)
        : EID3Exception(Message), FReason(std::move(Reason)) {}
    const std::string& Reason() const { return FReason; }

private:
    std::string FReason;
};

// The compressed frames of one tag may not unpack to more than this together:
// a hostile frame of a few bytes could otherwise claim all memory.
inline constexpr std::size_t MaxDecompressedFrameSize = 64u << 20;

// Replaces the stream's content by its zlib compression at level 9.
void CompressFrameData(TMemoryStream& Stream);
// Replaces the stream's content by its zlib decompression. Data that ends
// early gives what was inflated so far; bytes after the zlib stream are
// ignored; data that zlib refuses, or an output past Limit, raises
// EFrameDataError.
void DecompressFrameData(TMemoryStream& Stream, std::size_t Limit = MaxDecompressedFrameSize);

}  // namespace orvanta
