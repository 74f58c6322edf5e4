#include "tags/ID3Header.h"

#include <cstring>

#include "common/Bytes.h"
#include "tags/ID3Routines.h"

namespace {

// Reads Count bytes; bytes missing at the end of the stream read as zero.
void ReadPadded(TStream& Stream, std::uint8_t* Buffer, std::size_t Count) {
    const std::size_t got = Stream.Read(Buffer, Count);
    if (got < Count) std::memset(Buffer + got, 0, Count - got);
}

}  // namespace

// Restrictions byte: bits 7-6 tag size, 5 text encoding, 4-3 text size,
// 2 image encoding, 1-0 image size.
void TID3TagRestrictions::Clear() {
    FImageEncodingRestrictions = false;
    FImageSize = irNone;
    FTagSize = sr128Frames_1MB;
    FTextEncodingRestrictions = false;
    FTextSize = trNone;
}

void TID3TagRestrictions::FromByte(std::uint8_t Value) {
    Clear();
    FTagSize = static_cast<TID3TagSizeRestrictions>((Value >> 6) & 3);
    FTextEncodingRestrictions = (Value & 0x20) != 0;
    FTextSize = static_cast<TID3TextSizeRestrictions>((Value >> 3) & 3);
    FImageEncodingRestrictions = (Value & 0x04) != 0;
    FImageSize = static_cast<TID3ImageSizeRestrictions>(Value & 3);
}

std::uint8_t TID3TagRestrictions::ToByte() const {
    return static_cast<std::uint8_t>((FTagSize << 6) | (FTextEncodingRestrictions ? 0x20 : 0) | (FTextSize << 3) |
                                     (FImageEncodingRestrictions ? 0x04 : 0) | FImageSize);
}

void TID3ExtendedHeader::Clear() {
    FCRCData = 0;
    FCRCDataPresent = false;
    FTagIsAnUpdate = false;
    FTagRestricted = false;
    FTagRestrictions.Clear();
}

void TID3ExtendedHeader::SetCRCData(TCRCData Value) {
    FCRCData = Value;
    FCRCDataPresent = true;
}

std::uint8_t TID3ExtendedHeader::FlagsByte() const {
    return static_cast<std::uint8_t>((FTagIsAnUpdate ? 0x40 : 0) | (FCRCDataPresent ? 0x20 : 0) |
                                     (FTagRestricted ? 0x10 : 0));
}

int TID3ExtendedHeader::WrittenLength() const { return 6 + (FCRCDataPresent ? 5 : 0) + (FTagRestricted ? 1 : 0); }

TID3Header::TID3Header(TID3Engine* Owner) : FOwner(Owner) {}

void TID3Header::Clear() {
    FExperimental = false;
    FExtendedHeader.Clear();
    FExtendedHeaderPresent = false;
    FFooterPresent = false;
    FUnsynchronisation = false;
    FVersionNumber = 4;
    FVersionRevision = 0;
    FSize = 0;
}

std::uint8_t TID3Header::FlagsByte() const {
    return static_cast<std::uint8_t>((FUnsynchronisation ? 0x80 : 0) | (FExtendedHeaderPresent ? 0x40 : 0) |
                                     (FExperimental ? 0x20 : 0) | (FFooterPresent ? 0x10 : 0));
}

bool TID3Header::ReadFrom(TStream& Stream) {
    Clear();
    FSize = -1;
    std::uint8_t header[10];
    const std::size_t got = Stream.Read(header, sizeof header);
    if (got < 6 || std::memcmp(header, "ID3", 3) != 0 || header[3] > 4) return false;
    // A file that ends inside the size field: the missing bytes count as zero.
    if (got < sizeof header) std::memset(header + got, 0, sizeof header - got);

    FVersionNumber = header[3];
    FVersionRevision = header[4];
    FUnsynchronisation = (header[5] & 0x80) != 0;
    FExtendedHeaderPresent = (header[5] & 0x40) != 0;
    FExperimental = (header[5] & 0x20) != 0;
    FFooterPresent = (header[5] & 0x10) != 0;
    FSize = static_cast<std::int32_t>(SyncSafeDecode(header + 6, 4));

    // In ID3v2.2 the 0x40 bit means compression, which defines no extended header.
    if (!FExtendedHeaderPresent || FVersionNumber == 2) return true;
    if (FVersionNumber == 3)
        ReadExtendedHeaderV3(Stream);
    else
        ReadExtendedHeaderV4(Stream);
    return true;
}

// ID3v2.3: a plain size that counts the bytes after it, two flag bytes (0x80
// of the first: CRC present), the padding size, then the 4-byte CRC.
void TID3Header::ReadExtendedHeaderV3(TStream& Stream) {
    const std::int64_t start = Stream.Position();
    std::uint8_t fields[10];
    ReadPadded(Stream, fields, sizeof fields);
    const std::uint32_t size = bytes::GetU32BE(fields);
    if ((fields[4] & 0x80) != 0) {
        std::uint8_t crc[4];
        ReadPadded(Stream, crc, sizeof crc);
        FExtendedHeader.SetCRCData(bytes::GetU32BE(crc));
    }
    Stream.SetPosition(start + 4 + static_cast<std::int64_t>(size));
}

// The engine's own layout: sync-safe size of the whole extended header, the
// number of flag bytes, the flags, then the 5-byte CRC and the restrictions
// byte without length bytes. Other writers put a length byte before each
// flag's data; a size that fits that layout, and not this one, is read so.
void TID3Header::ReadExtendedHeaderV4(TStream& Stream) {
    const std::int64_t start = Stream.Position();
    std::uint8_t fields[6];
    ReadPadded(Stream, fields, sizeof fields);
    const std::uint64_t size = SyncSafeDecode(fields, 4);
    const std::uint8_t flags = fields[5];
    FExtendedHeader.SetTagIsAnUpdate((flags & 0x40) != 0);
    FExtendedHeader.SetTagRestricted((flags & 0x10) != 0);
    const bool crc = (flags & 0x20) != 0;
    const std::uint64_t own_length = 6 + (crc ? 5 : 0) + (FExtendedHeader.TagRestricted() ? 1 : 0);
    const std::uint64_t other_length =
        6 + (FExtendedHeader.TagIsAnUpdate() ? 1 : 0) + (crc ? 6 : 0) + (FExtendedHeader.TagRestricted() ? 2 : 0);
    const bool length_bytes = size == other_length && size != own_length;

    if (length_bytes && FExtendedHeader.TagIsAnUpdate()) Stream.SetPosition(Stream.Position() + 1);
    if (crc) {
        if (length_bytes) Stream.SetPosition(Stream.Position() + 1);
        std::uint8_t value[5];
        ReadPadded(Stream, value, sizeof value);
        FExtendedHeader.SetCRCData(SyncSafeDecode(value, 5));
    }
    if (FExtendedHeader.TagRestricted()) {
        if (length_bytes) Stream.SetPosition(Stream.Position() + 1);
        std::uint8_t value = 0;
        ReadPadded(Stream, &value, 1);
        FExtendedHeader.TagRestrictions().FromByte(value);
    }
    // Skip by the size field when it is a plausible one (at least the six
    // bytes every extended header has).
    Stream.SetPosition(start + static_cast<std::int64_t>(size >= 6 ? size : own_length));
}

std::int64_t TID3Header::WriteTo(TStream& Stream, bool AsFooter) {
    bytes::Buffer out;
    bytes::PutBytes(out, AsFooter ? "3DI" : "ID3");
    bytes::PutU8(out, FVersionNumber);
    bytes::PutU8(out, FVersionRevision);
    bytes::PutU8(out, FlagsByte());
    const std::int64_t size_position = Stream.Position() + static_cast<std::int64_t>(out.size());
    if (AsFooter) {
        bytes::PutSyncSafe(out, static_cast<std::uint64_t>(FSize < 0 ? 0 : FSize), 4);
    } else {
        FSize = 0;
        bytes::PutU32BE(out, 0);
        if (FExtendedHeaderPresent) {
            bytes::PutSyncSafe(out, static_cast<std::uint64_t>(FExtendedHeader.WrittenLength()), 4);
            bytes::PutU8(out, 1);
            bytes::PutU8(out, FExtendedHeader.FlagsByte());
            if (FExtendedHeader.CRCDataPresent()) bytes::PutSyncSafe(out, FExtendedHeader.CRCData(), 5);
            if (FExtendedHeader.TagRestricted()) bytes::PutU8(out, FExtendedHeader.TagRestrictions().ToByte());
        }
    }
    Stream.Write(out.data(), out.size());
    return size_position;
}
