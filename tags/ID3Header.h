#pragma once
// The tag header as objects: the 10-byte header, the extended header that may
// follow it, and the restrictions byte of the extended header.

#include <cstddef>
#include <cstdint>

#include "platform/Stream.h"

namespace orvanta {

class TID3Engine;

enum TID3TagSizeRestrictions : std::uint8_t { sr128Frames_1MB, sr64Frames_128KB, sr32Frames_40KB, sr32Frames_4KB };
enum TID3TextSizeRestrictions : std::uint8_t { trNone, tr1024max, tr128max, tr30max };
enum TID3ImageSizeRestrictions : std::uint8_t { irNone, ir256x256max, ir64x64max, ir64x64fixed };

// CRC data of the extended header: 35 bits, carried through unchecked.
using TCRCData = std::uint64_t;

class TID3TagRestrictions {
public:
    TID3TagRestrictions() = default;
    TID3TagRestrictions(const TID3TagRestrictions&) = delete;
    TID3TagRestrictions& operator=(const TID3TagRestrictions&) = delete;
    virtual ~TID3TagRestrictions() = default;

    virtual void Clear();
    void FromByte(std::uint8_t Value);
    std::uint8_t ToByte() const;

    bool ImageEncodingRestrictions() const { return FImageEncodingRestrictions; }
    void SetImageEncodingRestrictions(bool Value) { FImageEncodingRestrictions = Value; }
    TID3ImageSizeRestrictions ImageSize() const { return FImageSize; }
    void SetImageSize(TID3ImageSizeRestrictions Value) { FImageSize = Value; }
    TID3TagSizeRestrictions TagSize() const { return FTagSize; }
    void SetTagSize(TID3TagSizeRestrictions Value) { FTagSize = Value; }
    bool TextEncodingRestrictions() const { return FTextEncodingRestrictions; }
    void SetTextEncodingRestrictions(bool Value) { FTextEncodingRestrictions = Value; }
    TID3TextSizeRestrictions TextSize() const { return FTextSize; }
    void SetTextSize(TID3TextSizeRestrictions Value) { FTextSize = Value; }

private:
    bool FImageEncodingRestrictions = false;
    TID3ImageSizeRestrictions FImageSize = irNone;
    TID3TagSizeRestrictions FTagSize = sr128Frames_1MB;
    bool FTextEncodingRestrictions = false;
    TID3TextSizeRestrictions FTextSize = trNone;
};

class TID3ExtendedHeader {
public:
    TID3ExtendedHeader() = default;
    TID3ExtendedHeader(const TID3ExtendedHeader&) = delete;
    TID3ExtendedHeader& operator=(const TID3ExtendedHeader&) = delete;
    virtual ~TID3ExtendedHeader() = default;

    virtual void Clear();

    TCRCData CRCData() const { return FCRCData; }
    // Also marks the CRC data as present.
    void SetCRCData(TCRCData Value);
    bool CRCDataPresent() const { return FCRCDataPresent; }
    void SetCRCDataPresent(bool Value) { FCRCDataPresent = Value; }
    bool TagIsAnUpdate() const { return FTagIsAnUpdate; }
    void SetTagIsAnUpdate(bool Value) { FTagIsAnUpdate = Value; }
    bool TagRestricted() const { return FTagRestricted; }
    void SetTagRestricted(bool Value) { FTagRestricted = Value; }
    TID3TagRestrictions& TagRestrictions() { return FTagRestrictions; }
    const TID3TagRestrictions& TagRestrictions() const { return FTagRestrictions; }

    // The extended flags byte: 0x40 update, 0x20 CRC data, 0x10 restrictions.
    std::uint8_t FlagsByte() const;
    // Bytes the engine writes: 6, plus 5 with CRC data, plus 1 with restrictions.
    int WrittenLength() const;

private:
    TCRCData FCRCData = 0;
    bool FCRCDataPresent = false;
    bool FTagIsAnUpdate = false;
    bool FTagRestricted = false;
    TID3TagRestrictions FTagRestrictions;
};

class TID3Header {
public:
    explicit TID3Header(TID3Engine* Owner);
    TID3Header(const TID3Header&) = delete;
    TID3Header& operator=(const TID3Header&) = delete;
    virtual ~TID3Header() = default;

    // Parses the header and the extended header at the stream's position; true
    // when it is a tag header ("ID3", major version 0 to 4). The stream is left
    // after the extended header (skipped by its own size field), or after the
    // header. Without a tag header, Size is -1 and the rest as after Clear.
    virtual bool ReadFrom(TStream& Stream);
    // The most bytes ReadFrom reads: the header and the longest extended
    // header of either layout it knows.
    static constexpr std::size_t MostBytesRead = 10 + 15;
    // Writes the header (or the footer "3DI") and after a header the extended
    // header; returns the position of the 4-byte size field. A header goes out
    // with a zero size, to be patched when the tag's length is known.
    virtual std::int64_t WriteTo(TStream& Stream, bool AsFooter);
    virtual void Clear();

    bool Experimental() const { return FExperimental; }
    void SetExperimental(bool Value) { FExperimental = Value; }
    TID3ExtendedHeader& ExtendedHeader() { return FExtendedHeader; }
    const TID3ExtendedHeader& ExtendedHeader() const { return FExtendedHeader; }
    bool ExtendedHeaderPresent() const { return FExtendedHeaderPresent; }
    void SetExtendedHeaderPresent(bool Value) { FExtendedHeaderPresent = Value; }
    bool FooterPresent() const { return FFooterPresent; }
    void SetFooterPresent(bool Value) { FFooterPresent = Value; }
    bool Unsynchronisation() const { return FUnsynchronisation; }
    void SetUnsynchronisation(bool Value) { FUnsynchronisation = Value; }
    std::uint8_t VersionNumber() const { return FVersionNumber; }
    void SetVersionNumber(std::uint8_t Value) { FVersionNumber = Value; }
    std::uint8_t VersionRevision() const { return FVersionRevision; }
    void SetVersionRevision(std::uint8_t Value) { FVersionRevision = Value; }
    std::int32_t Size() const { return FSize; }
    void SetSize(std::int32_t Value) { FSize = Value; }

    // The header flags byte as written: 0x80, 0x40, 0x20, 0x10 from the four flags.
    std::uint8_t FlagsByte() const;
    TID3Engine* Owner() const { return FOwner; }

private:
    void ReadExtendedHeaderV3(TStream& Stream);
    void ReadExtendedHeaderV4(TStream& Stream);

    TID3Engine* FOwner;
    bool FExperimental = false;
    TID3ExtendedHeader FExtendedHeader;
    bool FExtendedHeaderPresent = false;
    bool FFooterPresent = false;
    bool FUnsynchronisation = false;
    std::uint8_t FVersionNumber = 4;
    std::uint8_t FVersionRevision = 0;
    std::int32_t FSize = 0;
};

}  // namespace orvanta
