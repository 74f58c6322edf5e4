// Where a written tag goes: into the old tag's place, its padding taking what
// the frames grow by, when every byte that changes lies within one page of
// the file; otherwise, and whenever the ID3v1 record changes, into a new file
// that replaces the old one, with room for the tag to grow.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/Id3Fixtures.h"
#include "tags/TagFiles.h"

namespace orvanta {

namespace {

const std::string Audio = AudioBytes(6000, 17);

// Which file a path names: a replace puts a new one there.
ino_t FileId(const std::string& Path) {
    struct stat status {};
    EXPECT_EQ(::stat(Path.c_str(), &status), 0);
    return status.st_ino;
}

struct TPaddingCase {
    const char* Name;
    std::size_t Grow;          // bytes the title grows by
    bool InPlace;              // whether the tag stays in the old one's place
    std::uint32_t NewPadding;  // the padding written
};

// A tag with 100 bytes of padding: a title 99 or 100 bytes longer fits in
// its place, one 101 bytes longer does not and gets 1 KB to grow into.
constexpr TPaddingCase kPaddingCases[] = {
    {"Fits", 99, true, 1},
    {"JustFits", 100, true, 0},
    {"JustDoesNotFit", 101, false, 1024},
    {"Shrinks", 0, true, 100},
};

class IntoThePadding : public ::testing::TestWithParam<TPaddingCase> {};

TEST_P(IntoThePadding, TheTitleTakesThePaddingOrTheTagMoves) {
    const TPaddingCase& given = GetParam();
    const std::string title(given.Grow == 0 ? 1 : 20 + given.Grow, 'n');
    const std::string old_tag =
        Id3v2Tag(4, {TextFrame(4, "TIT2", std::string(20, 'o')), TextFrame(4, "TPE1", "Artist")}, 100);
    TagFile file(old_tag + Audio);
    const ino_t before = FileId(file.Path());
    TID3Engine& engine = file.Open();
    engine.SetTitle(title);
    engine.WriteTag();

    // A shorter title leaves its bytes to the padding.
    const std::uint32_t padding = given.Grow == 0 ? 100 + 19 : given.NewPadding;
    const std::string new_tag = Id3v2Tag(4, {TextFrame(4, "TIT2", title), TextFrame(4, "TPE1", "Artist")}, padding);
    EXPECT_EQ(file.Bytes(), new_tag + Audio);
    EXPECT_EQ(FileId(file.Path()) == before, given.InPlace);
    EXPECT_EQ(engine.Padding(), static_cast<std::int32_t>(padding));
    EXPECT_EQ(engine.TagLength(), static_cast<std::int64_t>(new_tag.size()));
    // The engine works on the file now there: a second edit fits.
    engine.SetArtist("A");
    engine.WriteTag();
    engine.SetActive(false);
    EXPECT_EQ(file.Open().Title(), title);
    EXPECT_EQ(file.Engine().Artist(), "A");
    EXPECT_EQ(file.Bytes().substr(static_cast<std::size_t>(file.Engine().TagLength())), Audio);
}

INSTANTIATE_TEST_SUITE_P(Cases, IntoThePadding, ::testing::ValuesIn(kPaddingCases),
                         [](const auto& item) { return std::string(item.param.Name); });

// Bytes of a tag whose TPE1 text starts at offset TextAt of the file, behind
// a TALB frame that fills the room before it, and whose padding is 300 bytes.
std::string TagWithArtistAt(std::size_t TextAt, const std::string& Artist, const std::vector<std::string>& More = {}) {
    // Header 10, TALB frame 10 + 1 + text, TPE1 frame header 10 + encoding 1.
    const std::string album(TextAt - 10 - 11 - 11, 'a');
    std::vector<std::string> frames = {TextFrame(4, "TALB", album), TextFrame(4, "TPE1", Artist)};
    frames.insert(frames.end(), More.begin(), More.end());
    return Id3v2Tag(4, frames, 300);
}

struct TPageCase {
    const char* Name;
    std::size_t TextAt;  // where the artist's text starts in the file
    const char* Old;
    const char* New;
    bool InPlace;
};

// The bytes that change: all in the second page, or two of them on either
// side of the page boundary at 4096.
constexpr TPageCase kPageCases[] = {
    {"ChangesWithinOnePage", 4093, "Artist", "Art1st", true},
    {"ChangesAcrossAPageBoundary", 4093, "Artist", "Xrtisx", false},
};

class PageRule : public ::testing::TestWithParam<TPageCase> {};

TEST_P(PageRule, InPlaceOnlyWithinOnePage) {
    const TPageCase& given = GetParam();
    TagFile file(TagWithArtistAt(given.TextAt, given.Old) + Audio);
    const ino_t before = FileId(file.Path());
    TID3Engine& engine = file.Open();
    engine.SetArtist(given.New);
    engine.WriteTag();
    EXPECT_EQ(file.Bytes(), TagWithArtistAt(given.TextAt, given.New) + Audio);
    EXPECT_EQ(FileId(file.Path()) == before, given.InPlace);
}

INSTANTIATE_TEST_SUITE_P(Cases, PageRule, ::testing::ValuesIn(kPageCases),
                         [](const auto& item) { return std::string(item.param.Name); });

TEST(PageRule, ATextBeforeAPictureMovesItAndReplacesTheFileOneAfterItDoesNot) {
    const std::string picture = Frame(4, "APIC", std::string("\0image/png\0\x03\0", 13) + AudioBytes(9000, 4));
    const auto tag = [&](const std::string& Title, const std::string& Artist, std::uint32_t Padding) {
        return Id3v2Tag(4, {TextFrame(4, "TIT2", Title), picture, TextFrame(4, "TPE1", Artist)}, Padding);
    };
    TagFile file(tag("Title", "Artist", 200) + Audio);
    ino_t before = FileId(file.Path());
    TID3Engine& engine = file.Open();
    engine.SetArtist("Artist and band");
    engine.WriteTag();
    EXPECT_EQ(file.Bytes(), tag("Title", "Artist and band", 191) + Audio);
    EXPECT_EQ(FileId(file.Path()), before);

    engine.SetTitle("Title, longer");
    engine.WriteTag();
    // Replaced, but in the same place: the padding still takes the growth.
    EXPECT_EQ(file.Bytes(), tag("Title, longer", "Artist and band", 183) + Audio);
    EXPECT_NE(FileId(file.Path()), before);
}

// The record holds the title, so a title edit replaces the file; the encoder
// is no field of the record, so its edit stays in place.
TEST(InPlace, WithAnId3v1RecordOnlyAnEditOfAFieldItHoldsReplacesTheFile) {
    const auto tag = [](const std::string& Title, const std::string& Encoder, std::uint32_t Padding) {
        return Id3v2Tag(4, {TextFrame(4, "TIT2", Title), TextFrame(4, "TENC", Encoder)}, Padding);
    };
    TagFile file(tag("Old", "Enc", 50) + Audio + Id3v1Record({.Title = "Old", .Genre = 0}));
    ino_t before = FileId(file.Path());
    TID3Engine& engine = file.Open();
    engine.SetWriteID3V1(true);
    engine.SetEncodedBy("Encoder 2");
    engine.WriteTag();
    EXPECT_EQ(file.Bytes(), tag("Old", "Encoder 2", 44) + Audio + Id3v1Record({.Title = "Old", .Genre = 0}));
    EXPECT_EQ(FileId(file.Path()), before);

    engine.SetTitle("New");
    engine.WriteTag();
    EXPECT_EQ(file.Bytes(), tag("New", "Encoder 2", 44) + Audio + Id3v1Record({.Title = "New", .Genre = 0}));
    EXPECT_NE(FileId(file.Path()), before);
}

TEST(InPlace, ATagThatOutgrowsItsPlaceGetsATenthOfItToGrowInto) {
    const std::string picture = Frame(4, "APIC", AudioBytes(30000, 6));
    TagFile file(Id3v2Tag(4, {TextFrame(4, "TIT2", "T"), picture}) + Audio);
    TID3Engine& engine = file.Open();
    engine.SetTitle("Longer");
    engine.WriteTag();
    const std::string frames = TextFrame(4, "TIT2", "Longer") + picture;
    const auto room = static_cast<std::uint32_t>((10 + frames.size()) / 10);
    EXPECT_EQ(file.Bytes(), Id3v2Tag(4, {frames}, room) + Audio);
}

TEST(InPlace, APaddingTheCallerSetsIsThePaddingWritten) {
    TagFile file(Id3v2Tag(4, {TextFrame(4, "TIT2", "Title")}, 100) + Audio);
    TID3Engine& engine = file.Open();
    engine.SetPadding(500);
    engine.WriteTag();
    EXPECT_EQ(file.Bytes(), Id3v2Tag(4, {TextFrame(4, "TIT2", "Title")}, 500) + Audio);
}

// A tag that comes out as it is in the file is not written at all: a file
// that may not be written keeps its bytes and its time.
TEST(InPlace, AnUnchangedTagIsNotWritten) {
    const std::string bytes = Id3v2Tag(4, {TextFrame(4, "TIT2", "Same")}, 40) + Audio;
    TagFile file(bytes);
    struct stat before {};
    ASSERT_EQ(::stat(file.Path().c_str(), &before), 0);
    TID3Engine& engine = file.Open();
    engine.SetTitle("Same");
    engine.WriteTag();
    struct stat after {};
    ASSERT_EQ(::stat(file.Path().c_str(), &after), 0);
    EXPECT_EQ(file.Bytes(), bytes);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
}

}  // namespace

}  // namespace orvanta
