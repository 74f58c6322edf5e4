// A tag read through the file's first page and the reads that follow it:
// tags within the page and past it, padding the header claims past the end of
// the file or that holds other bytes, an area that starts past the first
// page, and frame data that stays in the reading buffer until it is needed.

#include <gtest/gtest.h>

#include "support/Id3Fixtures.h"
#include "tags/TagFiles.h"

namespace orvanta {

namespace {

struct TLayoutCase {
    const char* Name;
    std::size_t TitleLength;  // the frames' size, so the tag's place against the first page
    std::uint32_t Claimed;    // padding the header's size counts
    std::string After;        // what the file holds after the frames
    std::int32_t Padding;     // as reading finds it
    std::size_t Replaceable;  // bytes after the frames that writing may replace
};

const std::string Audio = AudioBytes(300, 9);

// The padding is what the file holds of the claimed padding; writing may
// replace only the zero bytes of it.
const TLayoutCase kLayoutCases[] = {
    {"WithinThePage", 100, 200, std::string(200, '\0') + Audio, 200, 200},
    {"PastThePage", 9000, 200, std::string(200, '\0') + Audio, 200, 200},
    {"ClaimedPastTheEndWithinThePage", 100, 1000, std::string(300, '\0'), 300, 300},
    {"ClaimedPastTheEndPastThePage", 9000, 1000, std::string(300, '\0'), 300, 300},
    {"AudioInsideThePadding", 100, 200, std::string(50, '\0') + Audio, 200, 50},
    {"AudioInsideThePaddingPastThePage", 9000, 200, std::string(50, '\0') + Audio, 200, 50},
    {"AudioInsideThePaddingUpToTheEnd", 5000, 1000, std::string(50, '\0') + Audio, 350, 50},
    // More padding than one read takes, the file ending inside it.
    {"AudioInsideALargePadding", 100, 200000, std::string(50, '\0') + AudioBytes(100000, 9), 100050, 50},
};

class ReadingLayout : public ::testing::TestWithParam<TLayoutCase> {};

TEST_P(ReadingLayout, PaddingAndTheTagsEndAreWhatTheFileHolds) {
    const TLayoutCase& given = GetParam();
    const std::string frames =
        TextFrame(4, "TIT2", std::string(given.TitleLength, 't')) + TextFrame(4, "TPE1", "Artist");
    const std::string head = Id3v2Header(4, 0, static_cast<std::uint32_t>(frames.size()) + given.Claimed) + frames;
    TagFile file(head + given.After);
    TID3Engine& engine = file.Open();
    EXPECT_EQ(engine.Title(), std::string(given.TitleLength, 't'));
    EXPECT_EQ(engine.Artist(), "Artist");
    EXPECT_EQ(engine.Padding(), given.Padding);
    EXPECT_EQ(engine.TagLength(), static_cast<std::int64_t>(head.size()) + given.Padding);
    EXPECT_EQ(engine.TagEnd(), static_cast<std::int64_t>(head.size() + given.Replaceable));
    // Writing keeps every byte it may not replace.
    engine.SetArtist("A longer artist than before");
    engine.WriteTag();
    EXPECT_EQ(file.Bytes().substr(static_cast<std::size_t>(engine.TagLength())), given.After.substr(given.Replaceable));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadingLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& item) { return std::string(item.param.Name); });

// An ID3v2.3 extended header whose size puts the frames past the first page.
TEST(ReadingLayout, FramesPastTheFirstPageBehindTheExtendedHeader) {
    const std::uint32_t extended = 6000;
    const std::string frames = TextFrame(3, "TIT2", "Far") + TextFrame(3, "TPE1", "Away");
    std::string extended_header = {0, 0, static_cast<char>(extended >> 8), static_cast<char>(extended & 0xFF)};
    extended_header += std::string(extended, '\0');
    const std::string tag = Id3v2Tag(3, {frames}, 20, 0x40, extended_header);
    TagFile file(tag + Audio);
    TID3Engine& engine = file.Open();
    EXPECT_EQ(engine.Title(), "Far");
    EXPECT_EQ(engine.Artist(), "Away");
    EXPECT_EQ(engine.Padding(), 20);
    EXPECT_EQ(engine.TagLength(), static_cast<std::int64_t>(tag.size()));
}

// A header whose size and extended header both run far past the end of the
// file: nothing of the frames area is there, and the tag ends no later than
// the file.
TEST(ReadingLayout, AnAreaPastTheEndOfTheFileEndsTheTagThere) {
    const std::string bytes = Id3v2Header(4, 0x40, 0x0FFFFFFF) + std::string("\x7F\x7F\x7F\x7F\x01\x00", 6) + Audio;
    TagFile file(bytes);
    TID3Engine& engine = file.Open();
    EXPECT_EQ(engine.Frames().Count(), 0);
    EXPECT_EQ(engine.TagEnd(), static_cast<std::int64_t>(bytes.size()));
    engine.SetTitle("Title");
    engine.WriteTag();
    engine.SetActive(false);
    EXPECT_EQ(file.Open().Title(), "Title");
}

// A picture's data is copied out of the reading buffer only when asked for,
// and is there whenever it is: after the file was replaced, after the tag was
// erased, and written back the same.
TEST(ReadingLayout, FrameDataOutlivesTheReadingBuffer) {
    const std::string picture = std::string("\0image/png\0\x03\0", 13) + AudioBytes(20000, 8);
    const std::string tag = Id3v2Tag(4, {TextFrame(4, "TIT2", "Pic"), Frame(4, "APIC", picture)}, 10);
    TagFile file(tag + Audio);
    TID3Engine& engine = file.Open();
    ASSERT_EQ(engine.Frames().Count(), 2);
    EXPECT_EQ(engine.Frames().Items(1).DataSize(), static_cast<std::int32_t>(picture.size()));
    engine.EraseTag();
    EXPECT_EQ(file.Bytes(), Audio);
    engine.WriteTag();
    EXPECT_EQ(file.Bytes(), tag + Audio);
    const auto& data = engine.Frames().Items(1).Data().Bytes();
    EXPECT_EQ(std::string(data.begin(), data.end()), picture);

    engine.SetActive(false);
    file.Open().SetTitle(std::string(100, 'p'));
    engine.WriteTag();  // past the padding: a new file
    engine.SetActive(false);
    const auto& again = file.Open().Frames().Items(1).Data().Bytes();
    EXPECT_EQ(std::string(again.begin(), again.end()), picture);
    EXPECT_EQ(file.Bytes().substr(static_cast<std::size_t>(engine.TagLength())), Audio);
}

}  // namespace

}  // namespace orvanta
