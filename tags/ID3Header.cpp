#include "tags/ID3Header.h"

#include <algorithm>

#include "common/Bytes.h"
#include "common/Id3Layout.h"

namespace orvanta {

namespace {

// The extended header's flags byte, in the engine's layout.
constexpr std::uint8_t TagIsAnUpdateFlag = 0x40;
constexpr std::uint8_t CRCDataFlag = 0x20;
constexpr std::uint8_t TagRestrictedFlag = 0x10;
// ID3v2.3's first extended flags byte: CRC data present.
constexpr std::uint8_t V3CRCDataFlag = 0x80;

// The most bytes either extended header layout takes: ID3v2.3 with its CRC
// (size, two flag bytes, padding size, CRC), and the published ID3v2.4
// layout with a length byte before each flag's data.
constexpr std::size_t V3ExtendedHeaderMax = 4 + 2 + 4 + 4;
constexpr std::size_t V4ExtendedHeaderMax = 4 + 1 + 1 + 1 + (1 + 5) + (1 + 1);
static_assert(TID3Header::MostBytesRead == id3::HeaderSize + std::max(V3ExtendedHeaderMax, V4ExtendedHeaderMax));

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
    return static_cast<std::uint8_t>((FTagIsAnUpdate ? TagIsAnUpdateFlag : 0) | (FCRCDataPresent ? CRCDataFlag : 0) |
                                     (FTagRestricted ? TagRestrictedFlag : 0));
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
    return static_cast<std::uint8_t>(
        (FUnsynchronisation ? id3::UnsynchronisationFlag : 0) | (FExtendedHeaderPresent ? id3::ExtendedHeaderFlag : 0) |
        (FExperimental ? id3::ExperimentalFlag : 0) | (FFooterPresent ? id3::FooterFlag : 0));
}

bool TID3Header::ReadFrom(TStream& Stream) {
    Clear();
    FSize = -1;
    std::uint8_t header[id3::HeaderSize];
    const std::size_t got = Stream.Read(header, sizeof header);
    // A file that ends inside the size field: the missing bytes read as zero.
    bytes::TByteReader in(header, got);
    if (got < id3::SizeOffset || in.FixedText(3) != id3::HeaderIdentifier) return false;
    const std::uint8_t version = in.U8();
    if (version > id3::HighestVersion) return false;
    FVersionNumber = version;
    FVersionRevision = in.U8();
    const std::uint8_t flags = in.U8();
    FUnsynchronisation = (flags & id3::UnsynchronisationFlag) != 0;
    FExtendedHeaderPresent = (flags & id3::ExtendedHeaderFlag) != 0;
    FExperimental = (flags & id3::ExperimentalFlag) != 0;
    FFooterPresent = (flags & id3::FooterFlag) != 0;
    FSize = static_cast<std::int32_t>(in.SyncSafe32());

    // In ID3v2.2 the 0x40 bit means compression, which defines no extended header.
    if (!FExtendedHeaderPresent || FVersionNumber == 2) return true;
    if (FVersionNumber == 3)
        ReadExtendedHeaderV3(Stream);
    else
        ReadExtendedHeaderV4(Stream);
    return true;
}

// ID3v2.3: a plain size that counts the bytes after it, two flag bytes, the
// padding size, then the 4-byte CRC when the first flag byte says so.
void TID3Header::ReadExtendedHeaderV3(TStream& Stream) {
    const std::int64_t start = Stream.Position();
    std::uint8_t fields[V3ExtendedHeaderMax];
    bytes::TByteReader in(fields, Stream.Read(fields, sizeof fields));
    const std::uint32_t size = in.U32BE();
    const std::uint8_t flags = in.U8();
    in.Skip(1 + 4);  // the second flag byte, the padding size
    if ((flags & V3CRCDataFlag) != 0) FExtendedHeader.SetCRCData(in.U32BE());
    Stream.SetPosition(start + 4 + static_cast<std::int64_t>(size));
}

// The engine's own layout: sync-safe size of the whole extended header, the
// number of flag bytes, the flags, then the 5-byte CRC and the restrictions
// byte without length bytes. Other writers put a length byte before each
// flag's data; a size that fits that layout, and not this one, is read so.
void TID3Header::ReadExtendedHeaderV4(TStream& Stream) {
    const std::int64_t start = Stream.Position();
    std::uint8_t fields[V4ExtendedHeaderMax];
    bytes::TByteReader in(fields, Stream.Read(fields, sizeof fields));
    const std::uint64_t size = in.SyncSafe32();
    in.Skip(1);  // the number of flag bytes
    const std::uint8_t flags = in.U8();
    FExtendedHeader.SetTagIsAnUpdate((flags & TagIsAnUpdateFlag) != 0);
    FExtendedHeader.SetTagRestricted((flags & TagRestrictedFlag) != 0);
    const bool crc = (flags & CRCDataFlag) != 0;
    const std::uint64_t own_length = 6 + (crc ? 5 : 0) + (FExtendedHeader.TagRestricted() ? 1 : 0);
    const std::uint64_t other_length =
        6 + (FExtendedHeader.TagIsAnUpdate() ? 1 : 0) + (crc ? 6 : 0) + (FExtendedHeader.TagRestricted() ? 2 : 0);
    const bool length_bytes = size == other_length && size != own_length;

    if (length_bytes && FExtendedHeader.TagIsAnUpdate()) in.Skip(1);
    if (crc) {
        if (length_bytes) in.Skip(1);
        FExtendedHeader.SetCRCData(in.SyncSafe(5));
    }
    if (FExtendedHeader.TagRestricted()) {
        if (length_bytes) in.Skip(1);
        FExtendedHeader.TagRestrictions().FromByte(in.U8());
    }
    // Skip by the size field when it is a plausible one (at least the six
    // bytes every extended header has).
    Stream.SetPosition(start + static_cast<std::int64_t>(size >= 6 ? size : own_length));
}

std::int64_t TID3Header::WriteTo(TStream& Stream, bool AsFooter) {
    bytes::Buffer out;
    bytes::PutBytes(out, AsFooter ? id3::FooterIdentifier : id3::HeaderIdentifier);
    bytes::PutU8(out, FVersionNumber);
    bytes::PutU8(out, FVersionRevision);
    bytes::PutU8(out, FlagsByte());
    const std::int64_t size_position = Stream.Position() + static_cast<std::int64_t>(out.size());
    if (AsFooter) {
        bytes::PutSyncSafe32(out, static_cast<std::uint32_t>(FSize < 0 ? 0 : FSize));
    } else {
        FSize = 0;
        bytes::PutU32BE(out, 0);  // patched when the tag's length is known
        if (FExtendedHeaderPresent) {
            bytes::PutSyncSafe32(out, static_cast<std::uint32_t>(FExtendedHeader.WrittenLength()));
            bytes::PutU8(out, 1);  // the number of flag bytes
            bytes::PutU8(out, FExtendedHeader.FlagsByte());
            if (FExtendedHeader.CRCDataPresent()) bytes::PutSyncSafe(out, FExtendedHeader.CRCData(), 5);
            if (FExtendedHeader.TagRestricted()) bytes::PutU8(out, FExtendedHeader.TagRestrictions().ToByte());
        }
    }
    Stream.Write(out.data(), out.size());
    return size_position;
}

}  // namespace orvanta
