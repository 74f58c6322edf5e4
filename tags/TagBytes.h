#pragma once
// The frames area of a tag: the bytes after the header and the extended
// header, up to the end that the tag's size gives. Frames are read from here
// and from nowhere else. The bytes come from the file as frame reading asks
// for them, so that a size the tag merely claims costs no memory: what is
// read stays within the area and within what the file holds. Where the file
// ends is learnt from the reads themselves (one that returns less than asked),
// so that reading a tag needs no status call of the file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace orvanta {

class TFileStream;

// An allocator whose growth of a vector leaves the new bytes as they are: a
// read fills them next, so zeroing them first would be wasted.
template <typename T>
struct TUnzeroedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = TUnzeroedAllocator<U>;
    };
    TUnzeroedAllocator() = default;
    template <typename U>
    explicit TUnzeroedAllocator(const TUnzeroedAllocator<U>& /*Other*/) noexcept {}
    template <typename U>
    void construct(U* Where) noexcept {
        ::new (static_cast<void*>(Where)) U;
    }
    template <typename U, typename... Arguments>
    void construct(U* Where, Arguments&&... Values) {
        ::new (static_cast<void*>(Where)) U(std::forward<Arguments>(Values)...);
    }
};

// Bytes read from a file.
using TReadBuffer = std::vector<std::uint8_t, TUnzeroedAllocator<std::uint8_t>>;

class TTagBytes {
public:
    // An area of Length bytes whose bytes are already in memory (resynchronised
    // ones, which no longer match the file); Bytes may hold fewer, when the
    // file ended first.
    TTagBytes(const std::vector<std::uint8_t>& Bytes, std::int64_t Length);
    // The area of Length bytes that starts at Offset in File, read into
    // Buffer, which holds the file's bytes from BufferStart on (those read
    // already) and takes those read for the area after them, so that it ends
    // up holding the tag; its capacity serves one file after another.
    // FileEnd: where the file ends when a read has shown it, else -1.
    TTagBytes(const TFileStream& File, std::int64_t Offset, std::int64_t Length, TReadBuffer& Buffer,
              std::int64_t BufferStart, std::int64_t FileEnd = -1);
    TTagBytes(const TTagBytes&) = delete;
    TTagBytes& operator=(const TTagBytes&) = delete;

    // The area's length as the tag's size gives it.
    std::size_t Length() const { return FLength; }
    // Makes the bytes [At, At + Count) present as far as the area and the
    // file hold them, and returns how many of them are.
    std::size_t Ensure(std::size_t At, std::size_t Count) {
        // Most asks are for bytes read already.
        if (At <= Held() && Count <= Held() - At) return Count;
        return EnsureRead(At, Count);
    }
    // The zero bytes from At on, up to the first other byte or the end of
    // what the area and the file hold.
    std::size_t ZerosFrom(std::size_t At);
    // Bytes of the area from At that the file holds, as far as the reads so
    // far tell: the area's rest while they have not met the file's end.
    std::size_t Available(std::size_t At) const { return At < FAvailable ? FAvailable - At : 0; }
    // The same, exactly: asks the file's size when the reads have not told.
    std::size_t InFile(std::size_t At);
    const std::uint8_t* Data() const { return FBuffer->data() + FSkip; }
    // The buffer given to the constructor when the bytes are read into it (it
    // outlives this object), else nullptr; the area starts at LastingOffset()
    // in it.
    const TReadBuffer* Lasting() const { return FBuffer == &FOwn ? nullptr : FBuffer; }
    std::size_t LastingOffset() const { return FSkip; }

private:
    // Ensure for bytes that may have to be read first.
    std::size_t EnsureRead(std::size_t At, std::size_t Count);
    // The bytes of the area in memory, from its start.
    std::size_t Held() const { return std::min(FBuffer->size() - FSkip, FLength); }

    TReadBuffer FOwn;
    TReadBuffer* FBuffer = &FOwn;
    // Where the area starts in FBuffer.
    std::size_t FSkip = 0;
    const TFileStream* FFile = nullptr;
    std::int64_t FOffset = 0;
    std::size_t FLength = 0;
    // The end of the area's bytes that are there: the area's end, or the
    // file's when it ends first (FEndKnown: the reads have shown which).
    std::size_t FAvailable = 0;
    bool FEndKnown = true;
};

}  // namespace orvanta
