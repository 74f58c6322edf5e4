#pragma once
// Streams: a position over bytes that can be read, written and resized. The
// tag engine moves frame data between files and memory through this interface.

#include <cstddef>
#include <cstdint>

namespace orvanta {

class TStream {
public:
    virtual ~TStream() = default;
    // Reads up to Count bytes at the position and moves past them; the number
    // read is smaller only at the end of the stream.
    virtual std::size_t Read(void* Buffer, std::size_t Count) = 0;
    // Writes all Count bytes at the position and moves past them, or raises.
    virtual void Write(const void* Buffer, std::size_t Count) = 0;
    virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t Value) = 0;
    virtual std::int64_t Size() const = 0;
    // Cuts or extends (with zero bytes) the stream; the position stays unless
    // it lay past the new end.
    virtual void SetSize(std::int64_t Value) = 0;
};

}  // namespace orvanta
