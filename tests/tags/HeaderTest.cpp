// The header objects: parsing and writing the header, the extended header in
// the engine's layout and in other writers', the restrictions byte.

#include <gtest/gtest.h>

#include "platform/MemoryStream.h"
#include "support/Id3Fixtures.h"
#include "tags/ID3Header.h"

namespace orvanta {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks TID3Header and its extended header and restrictions against exact bytes, in memory and
// without an engine, hence the nullptr owner. Input strings become streams through StreamOf,
// ReadFrom parses them, and the tests look at the fields and at the stream position, which must
// end where the frames would begin. In the other direction WriteTo fills a stream whose bytes are
// compared as text through TextOf. Several tests write and then read back with a second header
// object, so that no value can survive from the first.
TMemoryStream StreamOf(const std::string& s) { return TMemoryStream(Bytes(s.begin(), s.end())); }
std::string TextOf(const TMemoryStream& s) { return std::string(s.Bytes().begin(), s.Bytes().end()); }

TEST(Header, FlagsFFReadAsAllFourAndWriteBackAsF0) {
    TMemoryStream in = StreamOf(Id3v2Header(4, 0xFF, 0) + std::string(12, '\0'));
    TID3Header header(nullptr);
    ASSERT_TRUE(header.ReadFrom(in));
    EXPECT_TRUE(header.Unsynchronisation());
    EXPECT_TRUE(header.ExtendedHeaderPresent());
    EXPECT_TRUE(header.Experimental());
    EXPECT_TRUE(header.FooterPresent());
    TMemoryStream out;
    header.ExtendedHeader().Clear();
    header.SetExtendedHeaderPresent(false);
    header.SetUnsynchronisation(true);
    // The result equals the offset of the size field: 3 bytes of identifier, 2 of version and 1 of
    // flags come before it.
    EXPECT_EQ(header.WriteTo(out, false), 6);
    // 0xB0 is 0x80 for unsynchronisation, 0x20 for experimental and 0x10 for the footer; 0x40, the
    // extended header, was just switched off. The low four bits read from 0xFF are not written
    // back.
    EXPECT_EQ(out.Bytes()[5], 0xB0);
    header.SetExtendedHeaderPresent(true);
    TMemoryStream again;
    header.WriteTo(again, false);
    EXPECT_EQ(again.Bytes()[5], 0xF0);
}

TEST(Header, NotATagHeaderLeavesSizeMinusOne) {
    // Too short, an unsupported version 5, a wrong identifier, and nothing at all. The explicit
    // length of 10 is needed because the literals contain zero bytes.
    for (const std::string& bytes : {std::string("ID3"), std::string("ID3\x05\0\0\0\0\0\0", 10),
                                     std::string("ID2\x04\0\0\0\0\0\0", 10), std::string()}) {
        TMemoryStream in = StreamOf(bytes);
        TID3Header header(nullptr);
        // A value other than the expected 4, to show that a failed read resets the version.
        header.SetVersionNumber(3);
        EXPECT_FALSE(header.ReadFrom(in));
        EXPECT_EQ(header.Size(), -1);
        EXPECT_EQ(header.VersionNumber(), 4);
        EXPECT_FALSE(header.FooterPresent());
    }
}

TEST(Header, ExtendedHeaderWithCrcAndRestrictionsIsTwelveBytesAndReadsBack) {
    TID3Header header(nullptr);
    header.SetExtendedHeaderPresent(true);
    header.ExtendedHeader().SetTagIsAnUpdate(true);
    // Needs 33 bits, so a CRC cut to 32 bits would not read back equal.
    header.ExtendedHeader().SetCRCData(0x123456789ull);
    header.ExtendedHeader().SetTagRestricted(true);
    header.ExtendedHeader().TagRestrictions().FromByte(0x1B);
    TMemoryStream out;
    header.WriteTo(out, false);
    const std::string bytes = TextOf(out);
    ASSERT_EQ(bytes.size(), 22u);
    // The size 0x0C counts itself: 4 size bytes, 1 for the number of flag bytes, 1 of flags, 5 of
    // CRC and 1 of restrictions. Flags 0x70 are update 0x40, CRC 0x20 and restrictions 0x10. The
    // CRC is stored in groups of 7 bits, highest first, so its last byte is 0x89 & 0x7F = 0x09.
    EXPECT_EQ(bytes.substr(10), std::string("\0\0\0\x0C\x01\x70", 6) + std::string("\x12\x1A\x15\x4F\x09", 5) + "\x1B");

    // The frame identifier behind the header shows that reading stops at 22 and does not run into
    // the frames.
    TMemoryStream in = StreamOf(bytes + "TIT2");
    TID3Header back(nullptr);
    ASSERT_TRUE(back.ReadFrom(in));
    EXPECT_EQ(in.Position(), 22);
    EXPECT_TRUE(back.ExtendedHeader().TagIsAnUpdate());
    EXPECT_TRUE(back.ExtendedHeader().CRCDataPresent());
    EXPECT_EQ(back.ExtendedHeader().CRCData(), 0x123456789ull);
    EXPECT_EQ(back.ExtendedHeader().TagRestrictions().ToByte(), 0x1B);
}

TEST(Header, ExtendedHeaderLengthsOfTheEngine) {
    // Six bytes are fixed; a CRC adds 5 and restrictions add 1, while the update flag has no data.
    // With both, 6 + 5 + 1 = 12.
    const std::pair<std::uint8_t, int> cases[] = {{0x00, 6}, {0x40, 6}, {0x20, 11}, {0x10, 7}, {0x30, 12}};
    for (const auto& [flags, length] : cases) {
        TID3Header header(nullptr);
        header.SetExtendedHeaderPresent(true);
        header.ExtendedHeader().SetTagIsAnUpdate((flags & 0x40) != 0);
        header.ExtendedHeader().SetCRCDataPresent((flags & 0x20) != 0);
        header.ExtendedHeader().SetTagRestricted((flags & 0x10) != 0);
        TMemoryStream out;
        header.WriteTo(out, false);
        EXPECT_EQ(out.Size(), 10 + length);
        out.SetPosition(0);
        TID3Header back(nullptr);
        back.ReadFrom(out);
        EXPECT_EQ(out.Position(), 10 + length) << int(flags);
    }
}

TEST(Header, OtherWritersExtendedHeadersAreSkippedByTheirSize) {
    // ID3v2.4 as published: a length byte before each flag's data.
    const std::string v4 = std::string("\0\0\0\x0F\x01\x70\x00\x05\x01\x02\x03\x04\x05\x01\x1B", 15);
    // The size 15 includes its own 4 bytes, so the frames begin at 10 + 15 = 25. The update flag
    // has a length byte of 0 and no data.
    TMemoryStream in4 = StreamOf(Id3v2Header(4, 0x40, 100) + v4);
    TID3Header header4(nullptr);
    ASSERT_TRUE(header4.ReadFrom(in4));
    EXPECT_EQ(in4.Position(), 25);
    EXPECT_EQ(header4.ExtendedHeader().CRCData(), (1ull << 28) | (2ull << 21) | (3ull << 14) | (4ull << 7) | 5ull);
    EXPECT_EQ(header4.ExtendedHeader().TagRestrictions().ToByte(), 0x1B);

    // ID3v2.3: a plain size of the bytes after it (6, or 10 with a CRC).
    const std::string v3 = std::string("\0\0\0\x0A\x80\x00\0\0\0\0\xDE\xAD\xBE\xEF", 14);
    TMemoryStream in3 = StreamOf(Id3v2Header(3, 0x40, 100) + v3);
    TID3Header header3(nullptr);
    ASSERT_TRUE(header3.ReadFrom(in3));
    // Here the size 10 leaves out its own 4 bytes: 10 + 4 + 10 = 24.
    EXPECT_EQ(in3.Position(), 24);
    EXPECT_TRUE(header3.ExtendedHeader().CRCDataPresent());
    // All 8 bits of each byte count, unlike the 7-bit groups of version 2.4.
    EXPECT_EQ(header3.ExtendedHeader().CRCData(), 0xDEADBEEFull);
}

TEST(Header, FooterRepeatsTheSize) {
    TID3Header header(nullptr);
    header.SetFooterPresent(true);
    header.SetExtendedHeaderPresent(true);
    header.SetSize(300);
    TMemoryStream out;
    EXPECT_EQ(header.WriteTo(out, true), 6);
    // Flags 0x50 are the extended header 0x40 and the footer 0x10. The size has 7 bits per byte:
    // 300 = 2 * 128 + 44, hence 0x02 0x2C.
    EXPECT_EQ(TextOf(out), std::string("3DI\x04\x00\x50\x00\x00\x02\x2C", 10));
}

// A restrictions byte and the five properties it must be split into.
struct RestrictionCase {
    std::uint8_t Byte;
    TID3TagSizeRestrictions TagSize;
    bool TextEncoding;
    TID3TextSizeRestrictions TextSize;
    bool ImageEncoding;
    TID3ImageSizeRestrictions ImageSize;
};

TEST(Restrictions, BitGroupsMapOntoPropertiesBothWays) {
    const RestrictionCase cases[] = {
        {0x00, sr128Frames_1MB, false, trNone, false, irNone},
        {0x40, sr64Frames_128KB, false, trNone, false, irNone},
        {0x80, sr32Frames_40KB, false, trNone, false, irNone},
        {0xC0, sr32Frames_4KB, false, trNone, false, irNone},
        {0x20, sr128Frames_1MB, true, trNone, false, irNone},
        {0x1B, sr128Frames_1MB, false, tr30max, false, ir64x64fixed},
        {0x0D, sr128Frames_1MB, false, tr1024max, true, ir256x256max},
        {0xF6, sr32Frames_4KB, true, tr128max, true, ir64x64max},
    };
    // From the top the byte holds 2 bits of tag size, 1 of text encoding, 2 of text size, 1 of
    // image encoding and 2 of image size. 0x1B is 00 0 11 0 11: both the text size and the image
    // size take their fourth value.
    for (const auto& c : cases) {
        TID3TagRestrictions r;
        r.FromByte(c.Byte);
        EXPECT_EQ(r.TagSize(), c.TagSize);
        EXPECT_EQ(r.TextEncodingRestrictions(), c.TextEncoding);
        EXPECT_EQ(r.TextSize(), c.TextSize);
        EXPECT_EQ(r.ImageEncodingRestrictions(), c.ImageEncoding);
        EXPECT_EQ(r.ImageSize(), c.ImageSize);
    }
    // An int counter, because an 8-bit one would wrap at 255 and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        TID3TagRestrictions r;
        r.FromByte(static_cast<std::uint8_t>(b));
        EXPECT_EQ(r.ToByte(), b);
    }
}

}  // namespace

}  // namespace orvanta
