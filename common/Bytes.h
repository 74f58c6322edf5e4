#pragma once
// The one place that knows byte order. Tag frames and device files are both
// written and read through these helpers, one field per call.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

namespace bytes {

using Buffer = std::vector<std::uint8_t>;

inline void PutU8(Buffer& out, std::uint8_t value) { out.push_back(value); }

inline void PutU16BE(Buffer& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

inline void PutU24BE(Buffer& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

inline void PutU32BE(Buffer& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// Least significant byte first, as APE tags have it.
inline void PutU32LE(Buffer& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 24));
}

// 28 bits spread over four bytes of seven bits each, most significant first.
inline void PutSyncSafe32(Buffer& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>((value >> 21) & 0x7F));
    out.push_back(static_cast<std::uint8_t>((value >> 14) & 0x7F));
    out.push_back(static_cast<std::uint8_t>((value >> 7) & 0x7F));
    out.push_back(static_cast<std::uint8_t>(value & 0x7F));
}

// Sync-safe integers of any width (ID3 uses four and five bytes).
inline void PutSyncSafe(Buffer& out, std::uint64_t value, std::size_t count) {
    for (std::size_t i = count; i-- > 0;) out.push_back(static_cast<std::uint8_t>((value >> (7 * i)) & 0x7F));
}

inline void PutBytes(Buffer& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

inline void PutBytes(Buffer& out, const std::uint8_t* data, std::size_t count) {
    out.insert(out.end(), data, data + count);
}

// A text of exactly `width` bytes: cut when longer, padded with `fill` when shorter.
inline void PutFixedText(Buffer& out, std::string_view text, std::size_t width, std::uint8_t fill = 0) {
    for (std::size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : fill);
}

// A 32-bit big-endian integer read in place, for fields at known offsets.
inline std::uint32_t GetU32BE(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// Reads fields one after another from bytes in memory, as the Put functions
// above write them, so that a parser reads like the writer it mirrors. A field
// that runs past the end reads its missing bytes as zero: a file that ends
// inside a header gives zeros, not a fault.
class TByteReader {
public:
    TByteReader(const std::uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}
    explicit TByteReader(const Buffer& Bytes) : TByteReader(Bytes.data(), Bytes.size()) {}

    std::uint8_t U8() { return Next(); }
    std::uint32_t U24BE() { return static_cast<std::uint32_t>(Unsigned(3, 8)); }
    std::uint32_t U32BE() { return static_cast<std::uint32_t>(Unsigned(4, 8)); }
    std::uint32_t SyncSafe32() { return static_cast<std::uint32_t>(Unsigned(4, 7)); }
    std::uint32_t U32LE() {
        std::uint32_t value = 0;
        for (unsigned shift = 0; shift < 32; shift += 8) value |= std::uint32_t{Next()} << shift;
        return value;
    }
    // A sync-safe integer of Count bytes (ID3 uses four and five).
    std::uint64_t SyncSafe(std::size_t Count) { return Unsigned(Count, 7); }
    // A text field of Width bytes: its bytes up to the first zero byte, the
    // reverse of PutFixedText with zero fill.
    std::string FixedText(std::size_t Width) {
        std::string text;
        bool ended = false;
        for (std::size_t i = 0; i < Width; ++i) {
            const std::uint8_t c = Next();
            ended = ended || c == 0;
            if (!ended) text.push_back(static_cast<char>(c));
        }
        return text;
    }
    void Skip(std::size_t Count) { FPosition += Count; }

private:
    std::uint8_t Next() { return FPosition < FSize ? FData[FPosition++] : (++FPosition, std::uint8_t{0}); }
    // Count bytes, most significant first, Bits of each (8, or 7 when sync-safe:
    // the top bit is then ignored).
    std::uint64_t Unsigned(std::size_t Count, unsigned Bits) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < Count; ++i) value = (value << Bits) | (Next() & ((1u << Bits) - 1));
        return value;
    }

    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FPosition = 0;
};

}  // namespace bytes

}  // namespace orvanta
