#pragma once
// A stream over a byte vector that it owns; frame data lives in one.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Stream.h"

namespace orvanta {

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

private:
    std::vector<std::uint8_t> FBytes;
    std::size_t FPosition = 0;
};

}  // namespace orvanta
