// Erasing the tag and writing the ID3v1 record.

#include <gtest/gtest.h>

#include "support/Id3Fixtures.h"
#include "tags/TagFiles.h"

namespace orvanta {

namespace {

// Runs the tag engine on small files on disk and compares their bytes afterwards. The erase tests
// put an ID3v2 tag, audio or both into a TagFile, call EraseTag and check what is left, along with
// the engine's state and the OnEraseTag event. The ID3v1 tests switch SetWriteID3V1 on before
// WriteTag and look at the last 128 bytes, where the record sits. The tests share nothing but this
// constant audio, so they can run in any order.
const std::string Audio = AudioBytes(3000, 33);

TEST(Erase, RemovesTheTagAndRecordsThatItIsGone) {
    const std::string tag = Id3v2Tag(4, {TextFrame(4, "TIT2", "Gone")}, 30);
    TagFile file(tag + Audio);
    TID3Engine& engine = file.Open();
    int events = 0;
    engine.OnEraseTag = [&](TID3Engine&) { ++events; };
    engine.EraseTag();
    EXPECT_EQ(file.Bytes(), Audio);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(engine.TagLength(), 0);
    // Header and frames still describe the erased tag.
    EXPECT_EQ(engine.Title(), "Gone");
    // Size leaves out the 10 header bytes but counts the padding: a 15-byte frame and 30 bytes of
    // padding give 45 for a tag of 55 bytes.
    EXPECT_EQ(engine.Header().Size(), static_cast<int>(tag.size()) - 10);
    // A second erase removes no audio; writing puts a new tag in front of it.
    engine.EraseTag();
    EXPECT_EQ(file.Bytes(), Audio);
    EXPECT_EQ(events, 2);
    // The frames and the padding of 30 are still in memory, so the erased tag comes back byte for
    // byte.
    engine.WriteTag();
    EXPECT_EQ(file.Bytes(), tag + Audio);
}

TEST(Erase, FileThatIsAllTagBecomesEmpty) {
    TagFile file(Id3v2Tag(4, {TextFrame(4, "TIT2", "All")}, 100));
    file.Open().EraseTag();
    EXPECT_EQ(file.Bytes(), "");
}

TEST(Erase, WithoutAnId3v2TagNothingChangesAndTheEventFires) {
    const std::string bytes = Audio + Id3v1Record({.Title = "V1"});
    TagFile file(bytes);
    TID3Engine& engine = file.Open();
    int events = 0;
    engine.OnEraseTag = [&](TID3Engine&) { ++events; };
    engine.EraseTag();
    EXPECT_EQ(file.Bytes(), bytes);
    EXPECT_EQ(events, 1);
}

TEST(Erase, TagAwayFromTheStartKeepsTheBytesAroundIt) {
    const std::string before = AudioBytes(5000, 2);
    TagFile file(before + Id3v2Tag(3, {TextFrame(3, "TIT2", "Mid")}, 8) + Audio);
    TID3Engine& engine = file.Open(true);
    // Stops the test before the erase if the tag was not found behind the 5000 leading bytes.
    ASSERT_EQ(engine.TagOffset(), 5000);
    engine.EraseTag();
    EXPECT_EQ(file.Bytes(), before + Audio);
}

TEST(Erase, KeepsTheFilesPermissionsAndLeavesNoTemporaryFile) {
    TagFile file(Id3v2Tag(4, {TextFrame(4, "TIT2", "P")}) + Audio);
    namespace fs = std::filesystem;
    // Set before the erase, so that a rewritten file left with default permissions would fail the
    // comparison below.
    fs::permissions(file.Path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    file.Open().EraseTag();
    EXPECT_EQ(fs::status(file.Path()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    int entries = 0;
    // The song itself is the one entry expected; a leftover temporary file would make it two.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(file.Dir().Path())) ++entries;
    EXPECT_EQ(entries, 1);
}

// Writes a tag and a record to a file that had neither and returns the record. An empty Track or
// Genre is not set at all, so such a case tests a missing field, not an empty text.
std::string RecordAfterWriting(const std::string& Title, const std::string& Track, const std::string& Genre) {
    TagFile file(Audio);
    TID3Engine& engine = file.Open();
    engine.SetWriteID3V1(true);
    engine.SetTitle(Title);
    engine.SetArtist("Artist");
    engine.SetAlbum("Album");
    // One digit too many on purpose: the record has room for four, so "1999" must come out.
    engine.SetYear("19999");
    if (!Track.empty()) engine.SetTrack(Track);
    if (!Genre.empty()) engine.SetGenre(Genre);
    engine.WriteTag();
    const std::string bytes = file.Bytes();
    return bytes.substr(bytes.size() - 128);
}

TEST(Id3v1Record, FieldsLaidOutAndCut) {
    const std::string record = RecordAfterWriting(std::string(40, 'T'), "7", "(17)");
    EXPECT_EQ(record.substr(0, 3), "TAG");
    EXPECT_EQ(record.substr(3, 30), std::string(30, 'T'));
    EXPECT_EQ(record.substr(33, 30), std::string("Artist") + std::string(24, '\0'));
    EXPECT_EQ(record.substr(63, 30), std::string("Album") + std::string(25, '\0'));
    EXPECT_EQ(record.substr(93, 4), "1999");
    // 28 comment bytes plus the zero at offset 125, which in ID3v1.1 marks the next byte as a
    // track number.
    EXPECT_EQ(record.substr(97, 29), std::string(29, '\0'));
    EXPECT_EQ(record[126], 7);
    EXPECT_EQ(record[127], 17);
}

TEST(Id3v1Record, TrackAndGenreBytes) {
    // The track must be a whole number and keeps its low byte: 300 - 256 = 44 and -1 gives 255,
    // while "3/12" and "x" give 0. The genre is the first number in parentheses, wherever it
    // stands; a bare name, "()" or no genre gives 0.
    const struct {
        std::string Track, Genre;
        int TrackByte, GenreByte;
    } cases[] = {
        {"300", "Rock", 44, 0},       {"3/12", "(4)(17)", 0, 4}, {"", "", 0, 0},
        {"x", "Jazz (8) live", 0, 8}, {"-1", "()", 255, 0},
    };
    for (const auto& c : cases) {
        const std::string record = RecordAfterWriting("T", c.Track, c.Genre);
        // Where char is signed, a byte of 255 would compare as -1 without the cast.
        EXPECT_EQ(static_cast<unsigned char>(record[126]), c.TrackByte) << c.Track;
        EXPECT_EQ(static_cast<unsigned char>(record[127]), c.GenreByte) << c.Genre;
    }
}

// The record holds the library's spelling of each text: Latin-1 as it is,
// other scripts in Latin letters rather than "?".
TEST(Id3v1Record, TextsBeyondLatinOneAreSpelledInLatinLetters) {
    TagFile file(Audio);
    TID3Engine& engine = file.Open();
    engine.SetWriteID3V1(true);
    engine.SetUnicodeText("TIT2", "Пётр Ильич Чайковский");
    engine.SetUnicodeText("TPE1", "Café “Δ”");
    engine.SetAlbum("\xC9t\xE9");  // Latin-1 bytes, kept as they are
    engine.WriteTag();
    const std::string bytes = file.Bytes();
    const std::string record = bytes.substr(bytes.size() - 128);
    using namespace std::string_literals;
    // The s suffix keeps the final zero in the string, so the comparison also proves that the text
    // ends there: 23 letters and one zero.
    EXPECT_EQ(record.substr(3, 24), "P\xEBtr Il'ich Chaykovskiy\0"s);
    EXPECT_EQ(record.substr(33, 10), "Caf\xE9 \"Dh\"\0"s);
    EXPECT_EQ(record.substr(63, 4), "\xC9t\xE9\0"s);
}

TEST(Id3v1Record, ReplacesAnExistingRecordAndIsAppendedOtherwise) {
    const std::string old_record = Id3v1Record({.Title = "Old"});
    TagFile file(Audio + old_record);
    TID3Engine& engine = file.Open();
    engine.SetWriteID3V1(true);
    engine.SetTitle("New");
    engine.WriteTag();
    std::string bytes = file.Bytes();
    // One record of 128 bytes in total: had the new one been added behind the old, the file would
    // be 128 bytes longer.
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(engine.TagLength()) + Audio.size() + 128);
    EXPECT_EQ(bytes.substr(bytes.size() - 128, 6), "TAGNew");
    EXPECT_EQ(bytes.substr(static_cast<std::size_t>(engine.TagLength()), Audio.size()), Audio);
    // The second write finds the record of the first and must not add another.
    engine.WriteTag();
    EXPECT_EQ(file.Bytes().size(), bytes.size());
}

}  // namespace

}  // namespace orvanta
