// The text properties: which frame each reads and writes, genre references,
// comments, and texts in other encodings.

#include <gtest/gtest.h>

#include <ostream>

#include "support/Id3Fixtures.h"
#include "tags/TagFiles.h"

namespace orvanta {

namespace {

const std::string Audio = AudioBytes(1500, 3);

struct GenreCase {
    const char* Name;
    std::string Text;
    std::string Genre;
};

// Test names and failures show the case's name, not its bytes.
void PrintTo(const GenreCase& c, std::ostream* out) { *out << c.Name; }

class Genres : public testing::TestWithParam<GenreCase> {};

TEST_P(Genres, ReferenceResolvedOrTextUnchanged) {
    // ID3v2.3 taggers write numbers as ID3v2.4 defines them.
    for (const int version : {3, 4}) {
        // Each version gets a file and an engine of its own, so nothing read for version 3 is left
        // over for version 4.
        TagFile file(Id3v2Tag(version, {TextFrame(version, "TCON", GetParam().Text)}) + Audio);
        EXPECT_EQ(file.Open().Genre(), GetParam().Genre) << "version " << version;
    }
}

// Text after a reference wins over the table, so "(17)Rock & Roll" gives "Rock & Roll", with
// blanks around it trimmed. With several references the first counts: "(4)(17)" is entry 4,
// "Disco". A number the table lacks, such as 126, leaves the whole text as it was, parentheses
// included. A plus sign is accepted inside parentheses but not in a bare number.
const GenreCase GenreCases[] = {
    {"Reference", "(17)", "Rock"},
    {"Name", "Rock", "Rock"},
    // A bare number refers to the table as "(n)" does; outside it, it stays.
    {"BareNumber", "13", "Pop"},
    {"BareZero", "0", "Blues"},
    {"BareNumberWithLeadingZero", "017", "Rock"},
    {"BareLastEntry", "125", "Dance Hall"},
    {"BareNumberPastTable", "126", "126"},
    {"BareHugeNumber", "99999999999999999999", "99999999999999999999"},
    {"SignedBareNumber", "+13", "+13"},
    {"NumberAndText", "13 Pop", "13 Pop"},
    {"Empty", "", ""},
    {"LastEntry", "(125)", "Dance Hall"},
    {"FirstEntry", "(0)", "Blues"},
    {"Refinement", "(17)Rock & Roll", "Rock & Roll"},
    {"RefinementAfterBlank", "(17) Hard", "Hard"},
    {"FirstOfSeveralReferences", "(4)(17)", "Disco"},
    {"EntryPastTable", "(126)", "(126)"},
    {"NoEntry", "(200)", "(200)"},
    {"EmptyReference", "()", "()"},
    {"Remix", "(RX)", "(RX)"},
    {"EscapedParenthesis", "((17)", "((17)"},
    {"Unclosed", "(17", "(17"},
    {"Negative", "(-1)", "(-1)"},
    {"Signed", "(+17)", "Rock"},
    {"Huge", "(99999999999999999999)", "(99999999999999999999)"},
};

// Each name must be unique within the table and fit for a test name: letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(TextProperties, Genres, testing::ValuesIn(GenreCases),
                         [](const auto& case_info) { return std::string(case_info.param.Name); });

TEST(TextProperties, EachPropertyWritesTheFrameItReads) {
    TagFile file(Audio);
    TID3Engine& engine = file.Open();
    engine.SetAlbum("Al");
    engine.SetArtist("Ar");
    engine.SetEncodedBy("En");
    engine.SetGenre("Jazzy");
    engine.SetSubTitle("Su");
    engine.SetTitle("Ti");
    engine.SetTrack("4/9");
    engine.SetYear("2020");
    // The order is that of the setter calls above, because each one appends a new frame when the
    // tag has none of that name yet.
    const std::pair<const char*, std::string> expected[] = {{"TALB", "Al"},    {"TPE1", "Ar"},  {"TENC", "En"},
                                                            {"TCON", "Jazzy"}, {"TIT3", "Su"},  {"TIT2", "Ti"},
                                                            {"TRCK", "4/9"},   {"TYER", "2020"}};
    // Stops the test on a wrong count, since Items raises an exception for an index past the end.
    ASSERT_EQ(engine.Frames().Count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(engine.Frames().Items(i).Name(), expected[i].first);
        EXPECT_EQ(engine.Frames().Items(i).Data().Bytes()[0], 0);  // written in encoding 0
        EXPECT_EQ(engine.Frames().Items(i).AsText(), expected[i].second);
    }
    EXPECT_EQ(engine.Genre(), "Jazzy");
    // The file is not touched.
    EXPECT_EQ(file.Bytes(), Audio);
}

TEST(TextProperties, FirstOfTwoFramesIsReadAndChangedAndFlagsStay) {
    // The status flag 0x10 marks the first frame read-only. That does not keep SetTitle from
    // changing its text, and the flag has to outlast the change.
    TagFile file(Id3v2Tag(4, {Frame(4, "TIT2", Latin1Payload("One"), 0x10, 0), TextFrame(4, "TIT2", "Two")}) + Audio);
    TID3Engine& engine = file.Open();
    EXPECT_EQ(engine.Title(), "One");
    engine.SetTitle("Changed");
    EXPECT_EQ(engine.Frames().Items(0).AsText(), "Changed");
    EXPECT_TRUE(engine.Frames().Items(0).ReadOnly());
    EXPECT_EQ(engine.Frames().Items(1).AsText(), "Two");
    EXPECT_EQ(engine.CountFrames("TIT2"), 2);
    // Identifiers are compared with their case, as in FindFrame.
    EXPECT_EQ(engine.CountFrames("tit2"), 0);
}

TEST(TextProperties, OtherEncodingsAreDecodedToLatin1) {
    TagFile file(Id3v2Tag(3, {Frame(3, "TIT2", Utf16Payload(" Caf\xE9 ", false, true, true)),
                              Frame(3, "TPE1", Utf16Payload("Big", true, false)),
                              Frame(3, "TALB", std::string("\x03\xC3\x89t\xC3\xA9\xE2\x98\x83", 9))}) +
                 Audio);
    TID3Engine& engine = file.Open();
    // The byte-order mark, the blanks around the word and the two zero bytes at its end are all
    // gone from the result.
    EXPECT_EQ(engine.Title(), "Caf\xE9");
    EXPECT_EQ(engine.Artist(), "Big");
    // C3 89 is C9 and C3 A9 is E9 in Latin-1. E2 98 83 is U+2603, which Latin-1 lacks, so its
    // three bytes become a single "?".
    EXPECT_EQ(engine.Album(), "\xC9t\xE9?");
}

TEST(TextProperties, AddCommentCountsAndLaysOutThePayload) {
    TagFile file(Audio);
    TID3Engine& engine = file.Open();
    // The result is 0 for the first comment and 1 for the second, which here is also the index of
    // the new frame.
    EXPECT_EQ(engine.AddComment("MAIN", "Hello", "ENG"), 0);
    EXPECT_EQ(engine.AddComment("", "", "DEU"), 1);
    const auto& data = engine.Frames().Items(0).Data().Bytes();
    // One encoding byte, three of language, "MAIN" with its zero byte and "Hello" with its own: 1
    // + 3 + 5 + 6 = 15. The language has no terminator, as its length is fixed.
    EXPECT_EQ(std::string(data.begin(), data.end()), std::string("\0ENGMAIN\0Hello\0", 15));
    // The text stops at the first zero byte: language and description.
    EXPECT_EQ(engine.Frames().Items(0).AsText(), "ENGMAIN");
    // Comment, unlike AsText, skips the language and the description, and gives the text of the
    // first comment frame.
    EXPECT_EQ(engine.Comment(), "Hello");
    EXPECT_EQ(engine.Frames().Items(0).DisplayName(), "Comments");
}

TEST(TextProperties, CommentsInUtf16) {
    // In UTF-16 the description and the text each bring their own byte-order mark, and the
    // description ends at two zero bytes. The bytes "d\0\0\0" are thus the letter d and its
    // terminator. A search for a single zero byte would stop inside the letter and take the wrong
    // place for the start of "hi".
    const std::string payload = std::string(
        "\x01"
        "eng\xFF\xFE"
        "d\0\0\0\xFF\xFEh\0i\0",
        16);
    TagFile file(Id3v2Tag(3, {Frame(3, "COMM", payload)}) + Audio);
    EXPECT_EQ(file.Open().Comment(), "hi");
}

}  // namespace

}  // namespace orvanta
