#include "tags/ApeTag.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "common/AsciiText.h"
#include "common/Bytes.h"
#include "platform/FileStream.h"
#include "tags/TextPayload.h"

namespace orvanta {

namespace {

// The footer: "APETAGEX", the version (1000 or 2000), the tag's size (its
// items and the footer, not the header), the number of items, the flags and
// eight reserved bytes; every integer least significant byte first.
constexpr std::string_view Preamble = "APETAGEX";
constexpr std::size_t FooterSize = 32;
constexpr std::uint32_t IsHeaderFlag = 1u << 29;

// An item: the value's size, the item's flags, the key (2 to 255 printable
// ASCII characters) and a zero byte, then the value. Bits 1-2 of the flags
// give the value's kind: 0 is UTF-8 text (several values apart by zero
// bytes), the others binary data or a link.
constexpr std::size_t ItemHeaderSize = 8;
constexpr std::size_t LongestKey = 255;
constexpr std::uint32_t KindMask = 6;

// A text longer than this is read no further: no title needs it, and a
// hostile size then costs no memory.
constexpr std::size_t LongestText = std::size_t{64} << 10;

struct TKeyField {
    std::string_view Key;
    std::string TApeTag::*Field;
};

constexpr std::array<TKeyField, 5> TextKeys = {{
    {"Title", &TApeTag::Title},
    {"Artist", &TApeTag::Artist},
    {"Album", &TApeTag::Album},
    {"Genre", &TApeTag::Genre},
    {"Track", &TApeTag::Track},
}};

// The tag's items as the file holds them, read in pieces as they are walked,
// so that a large picture among them is skipped rather than read.
class TItemBytes {
public:
    TItemBytes(const TFileStream& File, std::int64_t Start, std::int64_t End) : FFile(File), FStart(Start), FEnd(End) {}

    std::int64_t Length() const { return FEnd - FStart; }

    // The bytes [At, At + Count) of the items, fewer where the items or the
    // file end; valid until the next call.
    std::span<const std::uint8_t> Get(std::int64_t At, std::size_t Count) {
        const std::int64_t left = std::max<std::int64_t>(0, Length() - At);
        Count = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(Count), left));
        if (At < FBufferAt ||
            At + static_cast<std::int64_t>(Count) > FBufferAt + static_cast<std::int64_t>(FBuffer.size())) {
            constexpr std::size_t read_ahead = std::size_t{64} << 10;
            FBuffer.resize(static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(std::max(Count, read_ahead)), left)));
            FBuffer.resize(FFile.ReadAt(FStart + At, FBuffer.data(), FBuffer.size()));
            FBufferAt = At;
        }
        const auto offset = static_cast<std::size_t>(At - FBufferAt);
        return {FBuffer.data() + offset, std::min(Count, FBuffer.size() - offset)};
    }

private:
    const TFileStream& FFile;
    std::int64_t FStart;
    std::int64_t FEnd;
    std::vector<std::uint8_t> FBuffer;
    std::int64_t FBufferAt = 0;
};

bool IsKeyCharacter(std::uint8_t c) { return c >= 0x20 && c <= 0x7E; }

}  // namespace

std::optional<TApeTag> ReadApeTag(const TFileStream& File, std::int64_t Start, std::int64_t End) {
    if (End - Start < static_cast<std::int64_t>(FooterSize)) return std::nullopt;
    std::uint8_t footer[FooterSize];
    const std::int64_t footer_at = End - static_cast<std::int64_t>(FooterSize);
    if (File.ReadAt(footer_at, footer, sizeof footer) != sizeof footer ||
        std::memcmp(footer, Preamble.data(), Preamble.size()) != 0)
        return std::nullopt;
    bytes::TByteReader in(footer, sizeof footer);
    in.Skip(Preamble.size());
    const std::uint32_t version = in.U32LE();
    const std::uint32_t size = in.U32LE();
    const std::uint32_t count = in.U32LE();
    const std::uint32_t flags = in.U32LE();
    if ((version != 1000 && version != 2000) || (flags & IsHeaderFlag) != 0 || size < FooterSize ||
        static_cast<std::int64_t>(size) > End - Start)
        return std::nullopt;

    TApeTag tag;
    std::array<bool, TextKeys.size()> found{};
    TItemBytes items(File, End - static_cast<std::int64_t>(size), footer_at);
    std::int64_t at = 0;
    for (std::uint32_t item = 0; item < count; ++item) {
        const auto head = items.Get(at, ItemHeaderSize + LongestKey + 1);
        if (head.size() < ItemHeaderSize + 3) break;
        bytes::TByteReader fields(head.data(), head.size());
        const std::uint32_t value_size = fields.U32LE();
        const std::uint32_t item_flags = fields.U32LE();
        const auto key_end = std::find(head.begin() + ItemHeaderSize, head.end(), std::uint8_t{0});
        const auto key_length = static_cast<std::size_t>(key_end - (head.begin() + ItemHeaderSize));
        // A damaged item ends the reading: what follows cannot be found.
        if (key_end == head.end() || key_length < 2 || key_length > LongestKey ||
            !std::all_of(head.begin() + ItemHeaderSize, key_end, IsKeyCharacter))
            break;
        const std::string key(reinterpret_cast<const char*>(head.data()) + ItemHeaderSize, key_length);
        const std::int64_t value_at = at + static_cast<std::int64_t>(ItemHeaderSize + key_length + 1);
        if (static_cast<std::int64_t>(value_size) > items.Length() - value_at) break;
        for (std::size_t k = 0; k < TextKeys.size(); ++k) {
            if (found[k] || (item_flags & KindMask) != 0 || !SameIgnoringAsciiCase(key, TextKeys[k].Key)) continue;
            const auto value = items.Get(value_at, std::min<std::size_t>(value_size, LongestText));
            tag.*TextKeys[k].Field = DecodeUnicodeText(3, value.data(), value.size());
            found[k] = true;
        }
        at = value_at + value_size;
    }
    return tag;
}

}  // namespace orvanta
