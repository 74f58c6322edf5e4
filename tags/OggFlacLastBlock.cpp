#include "tags/OggFlacLastBlock.h"

#include <array>
#include <cstdint>
#include <optional>

namespace orvanta {

namespace {

constexpr long PageHeaderSize = 27;
constexpr unsigned ContinuedPacket = 0x01;  // header type: the page goes on with a packet begun before
constexpr unsigned char LastBlockFlag = 0x80;

// Ogg's page check sum: CRC-32 with polynomial 0x04C11DB7, not reflected,
// starting from 0, over the page with its check sum field as zeros.
constexpr std::array<std::uint32_t, 256> CrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
        table[i] = r;
    }
    return table;
}();

std::uint32_t PageCrc(const TagLib::ByteVector& Page) {
    std::uint32_t crc = 0;
    for (unsigned i = 0; i < Page.size(); ++i) {
        const auto byte = static_cast<unsigned char>(i >= 22 && i < 26 ? 0 : Page[i]);
        crc = (crc << 8) ^ CrcTable[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

struct TPage {
    long Offset = 0;
    long Size = 0;        // header, lacing values and body
    long BodyOffset = 0;  // where its body starts in the stream
    bool Continued = false;
};

std::optional<TPage> ReadPageAt(TagLib::IOStream& Stream, long Offset) {
    Stream.seek(Offset);
    const TagLib::ByteVector header = Stream.readBlock(PageHeaderSize);
    if (header.size() != PageHeaderSize || !header.startsWith("OggS") || header[4] != 0) return std::nullopt;
    const auto segments = static_cast<unsigned char>(header[26]);
    const TagLib::ByteVector lacing = Stream.readBlock(segments);
    if (lacing.size() != segments) return std::nullopt;
    long body = 0;
    for (unsigned i = 0; i < segments; ++i) body += static_cast<unsigned char>(lacing[i]);
    TPage page;
    page.Offset = Offset;
    page.BodyOffset = Offset + PageHeaderSize + segments;
    page.Size = PageHeaderSize + segments + body;
    page.Continued = (static_cast<unsigned char>(header[5]) & ContinuedPacket) != 0;
    return page;
}

}  // namespace

bool MarkLastOggFlacMetadataBlock(TagLib::IOStream& Stream) {
    // The first page holds the mapping header with STREAMINFO; each further
    // metadata block is a packet of its own, until the first audio frame,
    // which begins with the frame sync byte 0xFF.
    std::optional<TPage> page = ReadPageAt(Stream, 0);
    if (!page) return false;
    std::optional<TPage> last_block;
    for (long offset = page->Offset + page->Size;; offset += page->Size) {
        page = ReadPageAt(Stream, offset);
        if (!page) return false;
        if (page->Continued) continue;
        Stream.seek(page->BodyOffset);
        const TagLib::ByteVector first = Stream.readBlock(1);
        if (first.isEmpty()) return false;
        if (static_cast<unsigned char>(first[0]) == 0xFF) break;
        last_block = page;
    }
    if (!last_block) return true;
    Stream.seek(last_block->Offset);
    TagLib::ByteVector bytes = Stream.readBlock(static_cast<unsigned long>(last_block->Size));
    const auto body = static_cast<unsigned>(last_block->BodyOffset - last_block->Offset);
    if (bytes.size() != static_cast<unsigned>(last_block->Size) || body >= bytes.size()) return false;
    if ((static_cast<unsigned char>(bytes[body]) & LastBlockFlag) != 0) return true;
    bytes[body] = static_cast<char>(static_cast<unsigned char>(bytes[body]) | LastBlockFlag);
    const std::uint32_t crc = PageCrc(bytes);
    for (unsigned i = 0; i < 4; ++i) bytes[22 + i] = static_cast<char>(crc >> (8 * i) & 0xFF);
    Stream.seek(last_block->Offset);
    Stream.writeBlock(bytes);
    return true;
}

}  // namespace orvanta
