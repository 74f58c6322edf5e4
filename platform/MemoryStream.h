#pragma once
// Streams: a position over bytes that can be read, written and resized. The
// tag engine moves frame data between files and memory through this interface.

#include <cstddef>
#include <cstdint>
#include <vector>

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

// A stream over a byte vector that it owns.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> Bytes) : FBytes(std::move(Bytes)) {}

    std::size_t Read(void* Buffer, std::size_t Count) override;
    void Write(const void* Buffer, std::size_t Count) override;
    std::int64_t Position() const override { return static_cast<std::int64_t>(FPosition); }
    void SetPosition(std::int64_t Value) override { FPosition = Value < 0 ? 0 : static_cast<std::size_t>(Value); }
    std::int64_t Size() const override { return static_cast<std::int64_t>(FBytes.size()); }
    void SetSize(std::int64_t Value) override;

    // Empties the stream and sets the position to 0.
    void Clear();
    const std::vector<std::uint8_t>& Bytes() const { return FBytes; }
    std::vector<std::uint8_t>& Bytes() { return FBytes; }
    const std::uint8_t* Memory() const { return FBytes.data(); }

private:
    std::vector<std::uint8_t> FBytes;
    std::size_t FPosition = 0;
};
