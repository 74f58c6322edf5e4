#include "tags/TagBytes.h"

#include <algorithm>

#include "platform/FileStream.h"

namespace orvanta {

namespace {

// Reads from the file in pieces of at least this much, so that a tag of the
// usual size takes one read.
constexpr std::size_t ReadAhead = std::size_t{64} << 10;

std::size_t AreaLength(std::int64_t Length) { return static_cast<std::size_t>(std::max<std::int64_t>(0, Length)); }

}  // namespace

TTagBytes::TTagBytes(std::vector<std::uint8_t> Bytes, std::int64_t Length)
    : FBytes(std::move(Bytes)), FLength(AreaLength(Length)) {
    if (FBytes.size() > FLength) FBytes.resize(FLength);
    FAvailable = FBytes.size();
}

TTagBytes::TTagBytes(const TFileStream& File, std::int64_t Offset, std::int64_t Length,
                     std::span<const std::uint8_t> Seed, std::int64_t FileEnd)
    : FBytes(Seed.begin(), Seed.begin() + static_cast<std::ptrdiff_t>(std::min(Seed.size(), AreaLength(Length)))),
      FFile(&File),
      FOffset(Offset),
      FLength(AreaLength(Length)) {
    FAvailable = FLength;
    FEndKnown = FBytes.size() == FLength;
    if (FileEnd >= 0) {
        FAvailable = std::min(FLength, static_cast<std::size_t>(std::max<std::int64_t>(0, FileEnd - Offset)));
        FEndKnown = true;
    }
}

std::size_t TTagBytes::Ensure(std::size_t At, std::size_t Count) {
    const std::size_t want = At + std::min(Count, Available(At));
    if (want > FBytes.size() && FFile != nullptr) {
        // Twice what is there, at least the read-ahead, never past the area.
        const std::size_t old_size = FBytes.size();
        const std::size_t new_size = std::min(FAvailable, std::max({want, 2 * old_size, ReadAhead}));
        FBytes.resize(new_size);
        const std::size_t got =
            FFile->ReadAt(FOffset + static_cast<std::int64_t>(old_size), FBytes.data() + old_size, new_size - old_size);
        FBytes.resize(old_size + got);
        // A read short of its count met the file's end.
        if (got < new_size - old_size) FAvailable = FBytes.size();
        if (got < new_size - old_size || FBytes.size() == FLength) FEndKnown = true;
    }
    if (At >= FBytes.size()) return 0;
    return std::min(Count, FBytes.size() - At);
}

std::size_t TTagBytes::InFile(std::size_t At) {
    if (!FEndKnown && FFile != nullptr) {
        const std::int64_t in_file = std::max<std::int64_t>(0, FFile->Size() - FOffset);
        FAvailable = std::min(FAvailable, static_cast<std::size_t>(std::min<std::int64_t>(
                                              static_cast<std::int64_t>(FLength), in_file)));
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
        const std::uint8_t* first = FBytes.data() + at;
        const std::uint8_t* other = std::find_if(first, first + have, [](std::uint8_t b) { return b != 0; });
        zeros += static_cast<std::size_t>(other - first);
        if (other != first + have) break;
    }
    return zeros;
}

}  // namespace orvanta
