#include "tags/TagBytes.h"

#include <algorithm>
#include <cstring>

#include "platform/FileStream.h"

namespace orvanta {

namespace {

// Reads from the file in pieces of at least this much, so that a tag of the
// usual size takes one read.
constexpr std::size_t ReadAhead = std::size_t{64} << 10;

std::size_t AreaLength(std::int64_t Length) { return static_cast<std::size_t>(std::max<std::int64_t>(0, Length)); }

// The zero bytes at the start of Count bytes, a word at a time.
std::size_t LeadingZeros(const std::uint8_t* Bytes, std::size_t Count) {
    std::size_t at = 0;
    for (std::uint64_t word = 0; at + sizeof word <= Count; at += sizeof word) {
        std::memcpy(&word, Bytes + at, sizeof word);
        if (word != 0) break;
    }
    while (at < Count && Bytes[at] == 0) ++at;
    return at;
}

}  // namespace

TTagBytes::TTagBytes(const std::vector<std::uint8_t>& Bytes, std::int64_t Length)
    : FOwn(Bytes.begin(), Bytes.begin() + static_cast<std::ptrdiff_t>(std::min(Bytes.size(), AreaLength(Length)))),
      FLength(AreaLength(Length)) {
    FAvailable = FOwn.size();
}

TTagBytes::TTagBytes(const TFileStream& File, std::int64_t Offset, std::int64_t Length, TReadBuffer& Buffer,
                     std::int64_t BufferStart, std::int64_t FileEnd)
    : FFile(&File), FOffset(Offset), FLength(AreaLength(Length)) {
    // The buffer serves when the area starts within what it holds or right
    // after it; otherwise the area has a buffer of its own.
    if (Offset >= BufferStart && static_cast<std::size_t>(Offset - BufferStart) <= Buffer.size()) {
        FBuffer = &Buffer;
        FSkip = static_cast<std::size_t>(Offset - BufferStart);
    }
    FAvailable = FLength;
    FEndKnown = Held() == FLength;
    if (FileEnd >= 0) {
        FAvailable = std::min(FLength, static_cast<std::size_t>(std::max<std::int64_t>(0, FileEnd - Offset)));
        FEndKnown = true;
    }
}

std::size_t TTagBytes::EnsureRead(std::size_t At, std::size_t Count) {
    const std::size_t want = At + std::min(Count, Available(At));
    const std::size_t held = Held();
    if (want > held && FFile != nullptr) {
        // Twice what is there, at least the read-ahead, never past the area.
        const std::size_t new_size = std::min(FAvailable, std::max({want, 2 * held, ReadAhead}));
        FBuffer->resize(FSkip + new_size);
        const std::size_t got =
            FFile->ReadAt(FOffset + static_cast<std::int64_t>(held), FBuffer->data() + FSkip + held, new_size - held);
        FBuffer->resize(FSkip + held + got);
        // A read short of its count met the file's end.
        if (got < new_size - held) FAvailable = held + got;
        if (got < new_size - held || held + got == FLength) FEndKnown = true;
    }
    const std::size_t now = Held();
    if (At >= now) return 0;
    return std::min(Count, now - At);
}

std::size_t TTagBytes::InFile(std::size_t At) {
    if (!FEndKnown && FFile != nullptr) {
        const std::int64_t in_file = std::max<std::int64_t>(0, FFile->Size() - FOffset);
        FAvailable = std::min(
            FAvailable, static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(FLength), in_file)));
        FEndKnown = true;
    }
    return Available(At);
}

std::size_t TTagBytes::ZerosFrom(std::size_t At) {
    std::size_t zeros = 0;
    while (Available(At + zeros) > 0) {
        const std::size_t at = At + zeros;
        const std::size_t have = Ensure(at, std::min(Available(at), ReadAhead));
        if (have == 0) break;
        const std::size_t run = LeadingZeros(Data() + at, have);
        zeros += run;
        if (run != have) break;
    }
    return zeros;
}

}  // namespace orvanta
