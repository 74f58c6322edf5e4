/*
 * Assembles ID3 tags as byte strings from the inside out: a payload helper puts an encoding byte
 * before the text, Frame wraps that in one version's frame header, and Id3v2Tag joins frames and
 * padding behind a tag header. Id3v1Record builds the separate fixed-width record. The functions
 * share no state, so the caller must pass the same version to Frame and to Id3v2Tag.
 */
#include "support/Id3Fixtures.h"

#include <zlib.h>
#include <stdexcept>

#include "common/Bytes.h"

namespace orvanta {

namespace {

std::string AsString(const bytes::Buffer& b) { return std::string(b.begin(), b.end()); }

}  // namespace

// The count constructor is needed for the zero byte: a "\0" literal would convert to an empty
// string.
std::string Latin1Payload(const std::string& Text) { return std::string(1, '\0') + Text; }

std::string Utf16Payload(const std::string& Latin1Text, bool BigEndian, bool ByteOrderMark, bool Terminator) {
    // Encoding 2 is for big-endian text without a mark; little-endian text without one still gets
    // 1. With the defaults, "A" becomes 01 FF FE 41 00.
    std::string out(1, BigEndian && !ByteOrderMark ? '\x02' : '\x01');
    if (ByteOrderMark) out += BigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
    // Latin-1 codes equal the first 256 Unicode code points, so the high byte of each unit is
    // zero.
    auto unit = [&](unsigned char c) {
        if (BigEndian) {
            out.push_back('\0');
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(c));
            out.push_back('\0');
        }
    };
    for (char c : Latin1Text) unit(static_cast<unsigned char>(c));
    if (Terminator) out += std::string(2, '\0');
    return out;
}

std::string Utf8Payload(const std::string& Utf8Text) { return std::string(1, '\x03') + Utf8Text; }

std::string Frame(int Version, const std::string& Id, const std::string& Data, std::uint8_t Status, std::uint8_t Format,
                  const std::string& Extra) {
    bytes::Buffer out;
    // Version 2 has no flag bytes, so Status, Format and Extra are dropped. With 4 bytes of Extra
    // and 10 of Data, version 3 stores the size 14 and version 4 stores 10.
    if (Version == 2) {
        bytes::PutFixedText(out, Id, 3);
        bytes::PutU24BE(out, static_cast<std::uint32_t>(Data.size()));
    } else {
        bytes::PutFixedText(out, Id, 4);
        if (Version == 3)
            bytes::PutU32BE(out, static_cast<std::uint32_t>(Extra.size() + Data.size()));
        else
            bytes::PutSyncSafe32(out, static_cast<std::uint32_t>(Data.size()));
        bytes::PutU8(out, Status);
        bytes::PutU8(out, Format);
        bytes::PutBytes(out, Extra);
    }
    bytes::PutBytes(out, Data);
    return AsString(out);
}

std::string TextFrame(int Version, const std::string& Id, const std::string& Text) {
    return Frame(Version, Id, Latin1Payload(Text));
}

std::string Id3v2Header(int Version, std::uint8_t Flags, std::uint32_t Size, std::uint8_t Revision) {
    bytes::Buffer out;
    bytes::PutBytes(out, "ID3");
    bytes::PutU8(out, static_cast<std::uint8_t>(Version));
    bytes::PutU8(out, Revision);
    bytes::PutU8(out, Flags);
    bytes::PutSyncSafe32(out, Size);
    return AsString(out);
}

std::string Id3v2Tag(int Version, const std::vector<std::string>& Frames, std::uint32_t Padding, std::uint8_t Flags,
                     const std::string& ExtendedHeader, long long Size) {
    std::string body = ExtendedHeader;
    for (const auto& f : Frames) body += f;
    body += std::string(Padding, '\0');
    // A given Size changes what the header claims, not the body. A "TIT2" frame with the text
    // "Title" (10 + 6 bytes) and 100 bytes of padding give 116; the tag header is not counted.
    const auto size = Size >= 0 ? static_cast<std::uint32_t>(Size) : static_cast<std::uint32_t>(body.size());
    return Id3v2Header(Version, Flags, size) + body;
}

std::string Id3v1Record(const Id3v1Fields& Fields) {
    bytes::Buffer out;
    bytes::PutBytes(out, "TAG");
    bytes::PutFixedText(out, Fields.Title, 30);
    bytes::PutFixedText(out, Fields.Artist, 30);
    bytes::PutFixedText(out, Fields.Album, 30);
    bytes::PutFixedText(out, Fields.Year, 4);
    // Both branches write 30 bytes, so the record comes to 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128.
    if (Fields.Track != 0) {
        bytes::PutFixedText(out, Fields.Comment, 28);
        bytes::PutU8(out, 0);
        bytes::PutU8(out, static_cast<std::uint8_t>(Fields.Track));
    } else {
        bytes::PutFixedText(out, Fields.Comment, 30);
    }
    bytes::PutU8(out, static_cast<std::uint8_t>(Fields.Genre));
    return AsString(out);
}

std::string AudioBytes(std::size_t Count, std::uint8_t Seed) {
    std::string out(Count, '\0');
    // Unsigned arithmetic wraps around, so one Seed gives the same bytes on each run.
    std::uint32_t state = Seed * 2654435761u + 1;
    for (auto& c : out) {
        state = state * 1103515245u + 12345u;
        // Lower-case letters and bytes of 0x80 and more: no identifier, no "ID3".
        const auto v = static_cast<std::uint8_t>(state >> 24);
        c = static_cast<char>(v < 0x80 ? 'a' + v % 26 : v);
    }
    return out;
}

std::string ZlibCompress(const std::string& Data, int Level) {
    // The worst-case size goes in; compress2 replaces it with the real length, to which the string
    // is then cut.
    uLongf length = compressBound(static_cast<uLong>(Data.size()));
    std::string out(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(Data.data()),
                  static_cast<uLong>(Data.size()), Level) != Z_OK)
        throw std::runtime_error("zlib failed");
    out.resize(length);
    return out;
}

}  // namespace orvanta
