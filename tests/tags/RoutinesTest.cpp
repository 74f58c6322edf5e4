// The shared routines: sync-safe integers, identifiers, text payloads and
// their encodings, block copies, temporary names, zlib and synchronisation.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <filesystem>

#include "support/Id3Fixtures.h"
#include "support/TempDir.h"
#include "tags/FrameCompression.h"
#include "tags/FrameLayout.h"
#include "tags/ID3Exception.h"
#include "tags/StreamCopy.h"
#include "tags/SyncSafe.h"
#include "tags/TempFile.h"
#include "tags/TextPayload.h"
#include "tags/Unsynchronisation.h"

namespace orvanta {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The result is a temporary that lives to the end of the full expression, so B(...).data() may be
// passed to a call but not kept in a variable.
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(SyncSafe, EncodesAndDecodesSevenBitsPerByte) {
    // 16384 is 2 to the 14th, the first value that needs a third group of seven bits, so the 1
    // lands in the third byte from the end.
    EXPECT_EQ(SyncSafeEncode(16384, 4), (Bytes{0x00, 0x01, 0x00, 0x00}));
    // 268435455 is 2 to the 28th less one, the largest value that four bytes of seven bits hold.
    EXPECT_EQ(SyncSafeEncode(268435455, 4), (Bytes{0x7F, 0x7F, 0x7F, 0x7F}));
    // 300 is 2 * 128 + 44, and 44 is 0x2C.
    EXPECT_EQ(SyncSafeEncode(300, 4), (Bytes{0x00, 0x00, 0x02, 0x2C}));
    EXPECT_EQ(SyncSafeEncode(0x7FFFFFFFFull, 5), (Bytes{0x7F, 0x7F, 0x7F, 0x7F, 0x7F}));
    const Bytes plain{0x00, 0x01, 0x00, 0x00};
    EXPECT_EQ(SyncSafeDecode(plain.data(), 4), 16384u);
    // The top bit of every byte is ignored.
    const Bytes high{0x80, 0x81, 0x80, 0x80};
    EXPECT_EQ(SyncSafeDecode(high.data(), 4), 16384u);
    const Bytes five{0x01, 0x00, 0x00, 0x00, 0x05};
    // The first of five bytes counts in steps of 2 to the 28th. Five bytes reach 35 bits, which is
    // why the values here are 64 bits wide.
    EXPECT_EQ(SyncSafeDecode(five.data(), 5), (1ull << 28) + 5);
}

TEST(FrameIds, OnlyDigitsAndUpperCaseLetters) {
    EXPECT_TRUE(IsValidFrameID(B("TIT2").data()));
    EXPECT_TRUE(IsValidFrameID(B("0AZ9").data()));
    EXPECT_FALSE(IsValidFrameID(B("tit2").data()));
    // Four zero bytes are what padding looks like in place of an identifier, so they must not pass
    // as one.
    EXPECT_FALSE(IsValidFrameID(B(std::string(4, '\0')).data()));
    EXPECT_FALSE(IsValidFrameID(B("TI 2").data()));
    // ID3v2.2 identifiers have three characters, so the length is given; the calls without it
    // check four.
    EXPECT_TRUE(IsValidFrameID(B("TT2").data(), 3));
}

struct PayloadCase {
    const char* Name;
    std::string Payload;
    std::string Text;
};

// Test names and failures show the case's name, not its bytes.
void PrintTo(const PayloadCase& c, std::ostream* out) { *out << c.Name; }

class TextPayloads : public testing::TestWithParam<PayloadCase> {};

TEST_P(TextPayloads, ReadAsLatin1) {
    TMemoryStream stream(B(GetParam().Payload));
    // Starting away from the beginning shows that the payload is read from its first byte wherever
    // the stream stands, and that the stream is left at 0.
    stream.SetPosition(3);
    EXPECT_EQ(ReadTextPayload(stream).Text, GetParam().Text);
    EXPECT_EQ(stream.Position(), 0);
}

const PayloadCase PayloadCases[] = {
    {"StopsAtZeroByte", std::string("\0Rock\0x", 7), "Rock"},
    {"OnlyEncodingByte", std::string(1, '\0'), ""},
    {"Empty", "", ""},
    {"TrimmedBlanks", std::string("\0  word  ", 9), "word"},
    {"TrimmedControlCharacters",
     std::string("\0\x01\x1F"
                 "A\x20\x09",
                 6),
     "A"},
    {"Latin1BytesUnchanged", std::string("\0Caf\xE9", 5), "Caf\xE9"},
    {"Utf16WithLittleEndianMark", Utf16Payload("Caf\xE9", false, true), "Caf\xE9"},
    {"Utf16WithBigEndianMark", Utf16Payload("Abc", true, true), "Abc"},
    {"Utf16WithoutMarkIsLittleEndian", Utf16Payload("Abc", false, false), "Abc"},
    {"Utf16BigEndianEncoding2", Utf16Payload("Abc", true, false), "Abc"},
    {"Utf16EndsAtTwoZeroBytes", Utf16Payload("Ab", false, true, true) + std::string("x\0", 2), "Ab"},
    {"Utf16TrimmedAndOddByteIgnored", Utf16Payload(" A ", false, true) + "x", "A"},
    {"Utf16OutsideLatin1IsQuestionMark", std::string("\x01\xFF\xFE\x41\x00\xAC\x20\x3D\xD8\x00\xDE", 11), "A??"},
    {"Utf8Decoded",
     std::string("\x03"
                 "Caf\xC3\xA9 \xE2\x82\xAC",
                 10),
     "Caf\xE9 ?"},
    {"Utf8WithMarkAndTerminator", std::string("\x03\xEF\xBB\xBFok\0rest", 10), "ok"},
    {"Utf8InvalidBytesAreQuestionMarks",
     std::string("\x03"
                 "a\xC3z",
                 4),
     "a?z"},
    // Each maximal invalid part of UTF-8 is one "?"; the frame still reads.
    {"Utf8OverlongZeroIsTwoQuestionMarks", Utf8Payload("Ro\xC0\x80\x63k"), "Ro??ck"},
    {"Utf8OverlongSlashIsThree", Utf8Payload("a\xE0\x80\xAF\x62"), "a???b"},
    {"Utf8SurrogateIsThree", Utf8Payload("a\xED\xA0\x80\x62"), "a???b"},
    {"Utf8PastLastCodePointIsFour", Utf8Payload("\xF4\x90\x80\x80\x62"), "????b"},
    {"Utf8TruncatedAtTheEndIsOne", Utf8Payload("ab\xE2\x82"), "ab?"},
    {"Utf8ZeroByteEndsTheText", Utf8Payload(std::string("Ro\0ck", 5)), "Ro"},
    {"Utf16LoneHighSurrogate", std::string("\x01\xFF\xFE\x41\0\x00\xD8\x42\0", 9), "A?B"},
    {"Utf16LoneLowSurrogate", std::string("\x02\0A\xDC\x00\0B", 7), "A?B"},
    {"Utf16HighSurrogateAtTheEnd", std::string("\x01\xFF\xFE\x41\0\x3D\xD8", 7), "A?"},
    {"Utf16ZeroUnitEndsTheText", Utf16Payload(std::string("Ro\0ck", 5), false, true), "Ro"},
    // Encoding 1 without a mark: the order with more Latin-1 characters ...
    {"UnmarkedUtf16BigEndianByLatin1", Utf16Payload("Abc", true, false).replace(0, 1, "\x01"), "Abc"},
    // ... on a tie the one with more letters: 00E9 4100 ("é" and a Han
    // letter) against E900 0041 (a private-use character and "A") ...
    {"UnmarkedUtf16TieBrokenByLettersBigEndian", std::string("\x01\x00\xE9\x41\x00", 5), "\xE9?"},
    {"UnmarkedUtf16TieBrokenByLettersLittleEndian", std::string("\x01\xE9\x00\x00\x41", 5), "\xE9?"},
    // ... and on a tie again big-endian: 0041 2000 against 4100 0020.
    {"UnmarkedUtf16FullTieIsBigEndian", std::string("\x01\x00\x41\x20\x00", 5), "A?"},
    {"UnknownEncodingIsBytes",
     std::string("\x07"
                 "ab",
                 3),
     "ab"},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Routines, TextPayloads, testing::ValuesIn(PayloadCases),
                         [](const auto& case_info) { return std::string(case_info.param.Name); });

TEST(TextPayloadsWrite, ReplaceContentWithEncodingAndBytes) {
    // The old content is longer than the new payload, so bytes left behind by a write that does
    // not shorten the stream would show.
    TMemoryStream stream(B("old content"));
    WriteTextPayload(0, "Hello", stream);
    EXPECT_EQ(stream.Bytes(), B(std::string("\0Hello", 6)));
    EXPECT_EQ(stream.Position(), 0);
    WriteTextPayload(0, "", stream);
    // An empty text still leaves its encoding byte; the payload is never empty after a write.
    EXPECT_EQ(stream.Bytes(), Bytes{0});
}

TEST(CopyBlocks, CopiesFromPositionOrWholeSource) {
    Bytes source_bytes(10000);
    // As 7 is odd, the pattern runs through all 256 byte values before it repeats, so a copy that
    // starts a few bytes off does not match.
    for (std::size_t i = 0; i < source_bytes.size(); ++i) source_bytes[i] = static_cast<std::uint8_t>(i * 7);
    TMemoryStream source(source_bytes);
    TMemoryStream part;
    source.SetPosition(100);
    CopyStreamBlocks(source, part, 5000);
    EXPECT_EQ(part.Bytes(), Bytes(source_bytes.begin() + 100, source_bytes.begin() + 5100));
    // A count past the end copies up to the end.
    TMemoryStream tail;
    source.SetPosition(9000);
    CopyStreamBlocks(source, tail, 5000);
    EXPECT_EQ(tail.Size(), 1000);
    TMemoryStream whole;
    // A count of 0 means the whole source from its start. With the position one byte before the
    // end, a copy from the position would give 1 byte instead of 10000.
    source.SetPosition(9999);
    CopyStreamBlocks(source, whole, 0);
    EXPECT_EQ(whole.Bytes(), source_bytes);
}

TEST(TempNames, FreshNamesInTheTemporaryFolderOrAGivenOne) {
    const std::string name = MakeTempFileName();
    const std::filesystem::path path(name);
    EXPECT_EQ(path.parent_path(), std::filesystem::temp_directory_path());
    const std::string file = path.filename().string();
    EXPECT_EQ(file.rfind("ID3TMP", 0), 0u);
    EXPECT_EQ(file.substr(file.size() - 4), ".tmp");
    // Six characters of prefix and four of extension leave the hex digits: in "ID3TMP1F.tmp", 12
    // characters long, the two from index 6.
    const std::string hex = file.substr(6, file.size() - 10);
    EXPECT_GE(hex.size(), 2u);
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // Only a name is made, and no file is created under it; that is left to the caller.
    EXPECT_FALSE(std::filesystem::exists(path));
    TempDir dir;
    EXPECT_EQ(std::filesystem::path(MakeTempFileName(dir.Folder())).parent_path(), dir.Path());
}

// Points the temporary directory at a folder of its own while it lives, so
// that other programs' temporary files do not count.
class OwnTempDirectory {
public:
    // The folder is a member and exists before this body runs, so it is created while TMPDIR still
    // has its old value.
    OwnTempDirectory() {
        // The value is copied because the pointer from getenv may no longer hold once setenv
        // changes the variable.
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        ::setenv("TMPDIR", dir_.Path().c_str(), 1);
    }
    // The body runs before the members are destroyed, so TMPDIR is back at its old value by the
    // time the folder goes. An empty old_ stands for a variable that was not set.
    ~OwnTempDirectory() {
        if (old_.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", old_.c_str(), 1);
    }
    // Counts the entries directly in the folder, without going into subfolders.
    int Files() const {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.Path())) ++n;
        return n;
    }

private:
    TempDir dir_;
    std::string old_;
};

TEST(Zlib, CompressionRoundTripsAndLeavesNoTemporaryFile) {
    // Must come before the first zlib call, so that a temporary file made by either direction
    // would land in the counted folder.
    OwnTempDirectory temp;
    Bytes data(20000);
    // A pattern that repeats every 251 bytes packs well, so 20000 bytes can be expected to fall
    // below the 2000 checked further down.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i % 251);
    TMemoryStream stream(data);
    CompressFrameData(stream);
    EXPECT_EQ(stream.Bytes()[0], 0x78);  // a zlib stream
    EXPECT_LT(stream.Size(), 2000);
    // Trailing bytes after the zlib stream are ignored.
    stream.Bytes().push_back(0x55);
    DecompressFrameData(stream);
    EXPECT_EQ(stream.Bytes(), data);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(temp.Files(), 0);
}

TEST(Zlib, TruncatedDataGivesWhatInflatedAndGarbageRaises) {
    const std::string text(50000, 'q');
    std::string packed = ZlibCompress(text + AudioBytes(10000));
    // The whole text has 60000 bytes. Half of its zlib stream must give some of them but not all,
    // and the missing end is no error.
    TMemoryStream truncated(B(packed.substr(0, packed.size() / 2)));
    DecompressFrameData(truncated);
    EXPECT_GT(truncated.Size(), 0);
    EXPECT_LT(truncated.Size(), 60000);

    TMemoryStream garbage(B("not a zlib stream"));
    // The data starts with "no", 6E 6F, which is 28271 as one number. A zlib header must be a
    // multiple of 31 and this is not, so inflating fails at the header.
    EXPECT_THAT([&] { DecompressFrameData(garbage); },
                ::testing::ThrowsMessage<EID3Exception>(::testing::StartsWith("Error")));
}

TEST(Zlib, OutputPastTheLimitRaisesInsteadOfExhaustingMemory) {
    // A megabyte of zeros packs into about a kilobyte; 65 of them pass the limit.
    const std::string packed = ZlibCompress(std::string(MaxDecompressedFrameSize + (1 << 20), '\0'), 1);
    TMemoryStream stream(B(packed));
    EXPECT_THROW(DecompressFrameData(stream), EID3Exception);
    // Whatever the stream holds after the exception, it must not have grown past the limit.
    EXPECT_LE(static_cast<std::size_t>(stream.Size()), MaxDecompressedFrameSize);
}

TEST(Synchronisation, UnsynchroniseAndResynchroniseAreInverse) {
    // The ten bytes become fourteen. A zero goes in after each FF that is followed by E0 or more
    // (here FE and E0), by 00, or by nothing. FF 12 stays as it is. The FF 00 case is needed for
    // the way back: without the extra zero, resynchronising would drop a 00 that belongs to the
    // data.
    const Bytes data{0xFF, 0xFE, 0x41, 0xFF, 0x00, 0xFF, 0x12, 0xFF, 0xE0, 0xFF};
    const Bytes unsynchronised = Unsynchronise(data.data(), data.size());
    EXPECT_EQ(unsynchronised,
              (Bytes{0xFF, 0x00, 0xFE, 0x41, 0xFF, 0x00, 0x00, 0xFF, 0x12, 0xFF, 0x00, 0xE0, 0xFF, 0x00}));
    EXPECT_EQ(Resynchronise(unsynchronised.data(), unsynchronised.size()), data);
}

}  // namespace

}  // namespace orvanta
