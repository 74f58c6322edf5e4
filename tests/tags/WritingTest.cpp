// Writing the tag: in place over the old one or by rewriting the file, the
// frames in the engine's layout, footers, unsynchronisation, and what a
// failure leaves behind.

#include <gtest/gtest.h>

#include "common/Bytes.h"
#include "support/Id3Fixtures.h"
#include "tags/FrameCompression.h"
#include "tags/SyncSafe.h"
#include "tags/TagFiles.h"

namespace orvanta {

namespace {

// Checks what the engine leaves on disk by comparing whole files, byte for byte, with tags built
// by the fixtures. A test puts bytes into a TagFile, opens the engine on it, edits frames or
// header flags and calls WriteTag, then looks at both the file and the engine's own offsets and
// sizes. Where reading back matters, the engine is set inactive and activated again, so the values
// come from the file and not from memory. The audio must come through unchanged, since it directly
// follows the tag.
const std::string Audio = AudioBytes(5000, 21);

// Reads a four-byte size with seven bits to a byte: 00 00 03 75 gives 3 * 128 + 117 = 501. The
// caller must make sure that four bytes exist at that offset, as nothing here checks it.
std::uint32_t SizeAt(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(SyncSafeDecode(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, 4));
}

TEST(Writing, FileWithoutTagGainsOneAtTheStart) {
    TagFile file(Audio);
    TID3Engine& engine = file.Open();
    engine.SetTitle("New");
    int events = 0;
    engine.OnWriteTag = [&](TID3Engine&) { ++events; };
    engine.WriteTag();
    const std::string expected_tag = Id3v2Tag(4, {TextFrame(4, "TIT2", "New")});
    EXPECT_EQ(file.Bytes(), expected_tag + Audio);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(engine.TagOffset(), 0);
    EXPECT_EQ(engine.TagLength(), static_cast<std::int64_t>(expected_tag.size()));
    // The header's size leaves out its own ten bytes. "New" makes a frame of 10 + 1 + 3 = 14
    // bytes, the 1 being the encoding byte, so the tag is 24 bytes long and Size() is 14.
    EXPECT_EQ(engine.Header().Size(), static_cast<int>(expected_tag.size()) - 10);
    // The engine stays active on the new file. The tag outgrows its place
    // there and gets room to grow.
    engine.SetArtist("Later");
    engine.WriteTag();
    EXPECT_EQ(file.Bytes(), Id3v2Tag(4, {TextFrame(4, "TIT2", "New"), TextFrame(4, "TPE1", "Later")}, 1024) + Audio);
}

TEST(Writing, Id3v1OnlyFileGetsTheImportedFramesExtendedHeaderAndPadding) {
    const std::string record = Id3v1Record({.Title = "T", .Artist = "A", .Album = "B", .Year = "1990", .Track = 5});
    TagFile file(Audio + record);
    TID3Engine& engine = file.Open();
    engine.WriteTag();
    const std::string bytes = file.Bytes();
    // The order is the engine's own and part of the expectation. A COMM frame is expected although
    // the record sets no comment; its ten bytes hold zeros, so the length is passed explicitly, or
    // the string would end at the first one.
    const std::string frames = TextFrame(4, "TALB", "B") + TextFrame(4, "TPE1", "A") + TextFrame(4, "TIT2", "T") +
                               TextFrame(4, "TYER", "1990") + Frame(4, "COMM", std::string("\0ENGMAIN\0\0", 10)) +
                               TextFrame(4, "TRCK", "5");
    // 0x40 in the header announces the extended header, whose size of 6 counts its own four bytes,
    // the flag count and the flag byte.
    const std::string tag = Id3v2Tag(4, {frames}, 250, 0x40, std::string("\0\0\0\x06\x01\x40", 6));
    // The old record stays at the end of the file; the import copies from it and does not move it.
    EXPECT_EQ(bytes, tag + Audio + record);
    EXPECT_EQ(engine.Padding(), 250);
}

TEST(Writing, ShorterTagIsWrittenInPlaceAndItsPaddingFillsTheOldTag) {
    const std::string old_tag =
        Id3v2Tag(4, {TextFrame(4, "TIT2", "A rather long title"), TextFrame(4, "TPE1", "X")}, 16);
    TagFile file(old_tag + Audio);
    TID3Engine& engine = file.Open();
    engine.SetTitle("Short");
    engine.WriteTag();
    const std::string bytes = file.Bytes();
    // Equal length shows that the audio was not shifted, and the slices below rely on it.
    ASSERT_EQ(bytes.size(), old_tag.size() + Audio.size());
    const std::string frames = TextFrame(4, "TIT2", "Short") + TextFrame(4, "TPE1", "X");
    // The old tag is 10 + 30 + 12 + 16 = 68 bytes. The new frames take 16 + 12 = 28, so the
    // padding grows from 16 to 68 - 10 - 28 = 30 and the audio still starts at 68.
    EXPECT_EQ(bytes.substr(0, old_tag.size()),
              Id3v2Tag(4, {frames}, static_cast<std::uint32_t>(old_tag.size() - 10 - frames.size())));
    EXPECT_EQ(bytes.substr(old_tag.size()), Audio);
    EXPECT_EQ(engine.Header().Size(), static_cast<int>(old_tag.size()) - 10);
    EXPECT_EQ(engine.TagLength(), static_cast<std::int64_t>(old_tag.size()));
    EXPECT_EQ(engine.Padding(), static_cast<int>(old_tag.size() - 10 - frames.size()));
}

TEST(Writing, LongerTagThanThePaddingAllowsRewritesTheFile) {
    const std::string prefix = AudioBytes(700, 4);
    const std::string old_tag = Id3v2Tag(4, {TextFrame(4, "TIT2", "T")}, 4);
    // Found by the full search, away from the start: the new tag goes to the start.
    TagFile file(prefix + old_tag + Audio);
    TID3Engine& engine = file.Open(true);
    ASSERT_EQ(engine.TagOffset(), 700);
    // The new frame needs 10 + 1 + 300 = 311 bytes, while the old one and its padding offer only
    // 12 + 4 = 16.
    engine.SetTitle(std::string(300, 'L'));
    engine.WriteTag();
    // With room to grow: a tenth of the tag, at least 1 KB.
    const std::string tag = Id3v2Tag(4, {TextFrame(4, "TIT2", std::string(300, 'L'))}, 1024);
    // The old tag is cut out of the middle, so the bytes before and after it now meet.
    EXPECT_EQ(file.Bytes(), tag + prefix + Audio);
    EXPECT_EQ(engine.TagOffset(), 0);
    EXPECT_EQ(engine.TagLength(), static_cast<std::int64_t>(tag.size()));
    EXPECT_EQ(engine.Header().VersionNumber(), 4);
}

TEST(Writing, FooterRepeatsTheSizeAndTakesNoPadding) {
    TagFile file(Audio);
    TID3Engine& engine = file.Open();
    engine.SetTitle("Foot");
    // Asks for padding on purpose: the footer must win, and the expected bytes below contain none.
    engine.SetPadding(100);
    engine.Header().SetFooterPresent(true);
    engine.WriteTag();
    const std::string frames = TextFrame(4, "TIT2", "Foot");
    const std::string bytes = file.Bytes();
    // The size is taken from the header just written, so this checks that the footer carries the
    // same four bytes. 0x10 is the footer flag and appears in both.
    EXPECT_EQ(bytes, Id3v2Header(4, 0x10, static_cast<std::uint32_t>(frames.size())) + frames +
                         std::string("3DI\x04\0\x10", 6) + bytes.substr(6, 4) + Audio);
    // Header and footer are ten bytes each and neither is counted in Size(): 15 bytes of frames
    // make a tag of 35.
    EXPECT_EQ(engine.TagLength(), 20 + engine.Header().Size());

    // Shorter with a footer: no padding may fill the gap, so the file is rewritten.
    engine.SetTitle("F");
    engine.WriteTag();
    // The tag shrinks from 35 to 32 bytes. Had the file kept its old length, three stray bytes
    // would stand between footer and audio.
    EXPECT_EQ(file.Bytes().substr(static_cast<std::size_t>(engine.TagLength())), Audio);
    engine.SetActive(false);
    EXPECT_EQ(file.Open().Title(), "F");
    EXPECT_TRUE(file.Engine().Header().FooterPresent());
}

TEST(Writing, CompressedEmptyAndEncryptedItemsInTheEnginesLayout) {
    TagFile file(Audio);
    TID3Engine& engine = file.Open();
    const std::string text(500, 'z');
    engine.SetTitle(text);
    // SetTitle on an empty tag has just created the first item, so index 0 is TIT2.
    engine.Frames().Items(0).SetCompress(true);
    engine.Frames().Add().SetName("TPE2");
    TID3Frames_Item& secret = engine.Frames().Add();
    secret.SetName("TALB");
    secret.SetAsText("Hidden");
    secret.SetEncryptionID(0x80);
    std::string seen;
    // The hook changes the stream in place. XOR with a constant undoes itself, so the same loop
    // serves for decryption below.
    engine.OnFrameEncrypt = [&](TID3Frames_Item& frame, TMemoryStream& stream) {
        seen = frame.Name() + " " + std::to_string(stream.Position()) + "/" + std::to_string(stream.Size());
        for (auto& b : stream.Bytes()) b ^= 0x5A;
    };
    engine.WriteTag();
    // The stream arrives positioned at its end, not its start: one encoding byte and the six
    // letters of "Hidden". A hook that reads through the position has to rewind first.
    EXPECT_EQ(seen, "TALB 7/7");
    EXPECT_EQ(secret.AsText(), "Hidden");  // the item's own data stays plain

    const std::string bytes = file.Bytes();
    // Packs the same payload with the engine's own function, so the test fixes the layout around
    // the data without depending on the exact compressed bytes.
    const std::string packed = [&] {
        const std::string payload = Latin1Payload(text);
        TMemoryStream s(std::vector<std::uint8_t>(payload.begin(), payload.end()));
        CompressFrameData(s);
        return std::string(s.Bytes().begin(), s.Bytes().end());
    }();
    EXPECT_EQ(bytes.substr(10, 4), "TIT2");
    // The frame's size counts the packed bytes only. The four bytes of the length indicator at 20
    // come on top, which is why the next frame starts at 24 + packed.size().
    EXPECT_EQ(SizeAt(bytes, 14), packed.size());
    // 0x08 marks compression and 0x01 the data length indicator.
    EXPECT_EQ(bytes.substr(18, 2), std::string("\0\x09", 2));
    EXPECT_EQ(SizeAt(bytes, 20), text.size() + 1);  // the data length indicator: the raw length
    EXPECT_EQ(bytes.substr(24, packed.size()), packed);
    const std::size_t empty_at = 24 + packed.size();
    // An item without data is still written, as a bare ten-byte header with size and flags zero.
    EXPECT_EQ(bytes.substr(empty_at, 10), std::string("TPE2\0\0\0\0\0\0", 10));
    EXPECT_EQ(bytes.substr(empty_at + 10, 4), "TALB");
    EXPECT_EQ(SizeAt(bytes, empty_at + 14), 7u);
    // 0x04 marks encryption. The ID byte 0x80 follows the flags and, like the length indicator, is
    // not part of the size of 7.
    EXPECT_EQ(bytes.substr(empty_at + 18, 3), std::string("\0\x04\x80", 3));

    // Must be set before the engine is activated again, because the frames are read and decrypted
    // then.
    engine.OnFrameDecrypt = [](TID3Frames_Item&, TMemoryStream& stream) {
        for (auto& b : stream.Bytes()) b ^= 0x5A;
    };
    engine.SetActive(false);
    engine.SetActive(true);
    EXPECT_EQ(engine.Title(), text);
    EXPECT_EQ(engine.Album(), "Hidden");
    EXPECT_EQ(engine.Frames().Items(1).DataSize(), 0);
}

TEST(Writing, Version3TagIsWrittenAsVersion4AndReadsBack) {
    // Long enough for the two versions' sizes to differ: 3000 is 00 00 0B B8 as a plain number in
    // version 3 but 00 00 17 38 in version 4. Below 128 both look the same and a wrong conversion
    // would go unnoticed.
    const std::string picture(3000, '\x44');
    TagFile file(
        Id3v2Tag(3, {TextFrame(3, "TIT2", "Three"), Frame(3, "APIC", picture), TextFrame(3, "TPE1", "A")}, 50, 0, {}) +
        Audio);
    TID3Engine& engine = file.Open();
    ASSERT_EQ(engine.Header().VersionNumber(), 3);
    engine.SetTitle("Now four");
    engine.WriteTag();
    EXPECT_EQ(file.Bytes()[3], '\x04');
    EXPECT_EQ(file.Bytes()[4], '\0');
    engine.SetActive(false);
    file.Open();
    // The engine reference is still valid here because Open() activates the same engine again.
    ASSERT_EQ(engine.Frames().Count(), 3);
    EXPECT_EQ(engine.Frames().Items(1).DataSize(), 3000);
    EXPECT_EQ(engine.Title(), "Now four");
    EXPECT_EQ(engine.Artist(), "A");
}

TEST(Writing, UnsynchronisationIsAppliedWhereTheFlagsSaySo) {
    TagFile file(Audio);
    TID3Engine& engine = file.Open();
    engine.Frames().Add().SetName("PRIV");
    // Covers the three places that need a zero inserted: FF before E0, FF before 00, and FF as the
    // last byte. Six bytes become nine.
    engine.Frames().Items(0).Data().Bytes() = {0xFF, 0xE0, 0x01, 0xFF, 0x00, 0xFF};
    engine.Header().SetUnsynchronisation(true);
    engine.WriteTag();
    const std::string bytes = file.Bytes();
    EXPECT_EQ(bytes[5], '\x80');
    // The size counts the inserted zeros, so it is 9 and not 6.
    EXPECT_EQ(SizeAt(bytes, 14), 9u);
    EXPECT_EQ(bytes.substr(20, 9), std::string("\xFF\x00\xE0\x01\xFF\x00\x00\xFF\x00", 9));
    engine.SetActive(false);
    file.Open();
    EXPECT_EQ(engine.Frames().Items(0).Data().Bytes(), (std::vector<std::uint8_t>{0xFF, 0xE0, 0x01, 0xFF, 0x00, 0xFF}));

    // The frame's own flag, without the header's.
    engine.Header().SetUnsynchronisation(false);
    engine.Frames().Items(0).SetUnSynchronisation(true);
    engine.WriteTag();
    EXPECT_EQ(file.Bytes()[5], '\0');
    // Offset 19 is the second flag byte of the first frame: ten bytes of tag header, then nine
    // into the frame's.
    EXPECT_EQ(file.Bytes()[19], '\x02');
    engine.SetActive(false);
    file.Open();
    EXPECT_EQ(engine.Frames().Items(0).Data().Bytes(), (std::vector<std::uint8_t>{0xFF, 0xE0, 0x01, 0xFF, 0x00, 0xFF}));
    EXPECT_EQ(file.Bytes().substr(static_cast<std::size_t>(engine.TagLength())), Audio);
}

TEST(Writing, SizePastTheEndOfTheFileNeverCostsAudio) {
    // The header claims far more than the file holds; the audio follows the
    // frames directly.
    const std::string frames = TextFrame(4, "TIT2", "Title") + TextFrame(4, "TPE1", "Artist");
    TagFile file(Id3v2Header(4, 0, 1'000'000) + frames + Audio);
    TID3Engine& engine = file.Open();
    engine.SetTitle("T");
    engine.WriteTag();
    const std::string bytes = file.Bytes();
    // Taking the claimed million bytes as the old tag's length would swallow all of the audio, so
    // the tag must end where its frames do.
    EXPECT_EQ(bytes.substr(static_cast<std::size_t>(engine.TagLength())), Audio);
    engine.EraseTag();
    EXPECT_EQ(file.Bytes(), Audio);
}

TEST(Writing, InactiveEngineWritesAndErasesNothing) {
    TagFile file(Audio);
    // Engine() hands out the engine without activating it, unlike Open().
    TID3Engine& engine = file.Engine();
    int events = 0;
    // Both hooks share one counter, so a single check shows that neither ran.
    engine.OnWriteTag = engine.OnEraseTag = [&](TID3Engine&) { ++events; };
    engine.WriteTag();
    engine.EraseTag();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(file.Bytes(), Audio);
}

}  // namespace

}  // namespace orvanta
