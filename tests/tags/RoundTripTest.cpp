// Every tag the engine writes reads back through the engine to the same
// header, frames and texts, and the audio after the tag stays as it was.

#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "support/Id3Fixtures.h"
#include "support/TagSnapshot.h"
#include "tags/TagFiles.h"

namespace orvanta {

namespace {

const std::string Audio = AudioBytes(6000, 44);

struct RoundTrip {
    const char* Name;
    std::string Tag;  // the tag in front of the audio
    std::function<void(TID3Engine&)> Change;
};

// Test names and failures show the case's name, not its bytes.
void PrintTo(const RoundTrip& c, std::ostream* out) { *out << c.Name; }

class RoundTrips : public testing::TestWithParam<RoundTrip> {};

TEST_P(RoundTrips, WrittenTagReadsBackAndAudioStays) {
    // The record at the end of the file has to survive every case, also those where the tag grows
    // and the audio behind it has to move.
    const std::string record = Id3v1Record({.Title = "Record"});
    TagFile file(GetParam().Tag + Audio + record);
    TID3Engine& engine = file.Open();
    GetParam().Change(engine);
    engine.WriteTag();
    // The snapshot is taken after writing, so that the comparison is between what the engine held
    // once written and what it reads back, not with the state before WriteTag.
    const std::string written = TagSnapshot(engine);
    // Deactivating first makes the second Open read the tag from the file again.
    engine.SetActive(false);
    file.Open();
    EXPECT_EQ(TagSnapshot(engine), written);
    EXPECT_EQ(engine.TagOffset(), 0);
    // With the tag at offset 0, its length is also where the audio begins. A leftover byte of the
    // old tag or a lost byte of audio makes this differ.
    EXPECT_EQ(file.Bytes().substr(static_cast<std::size_t>(engine.TagLength())), Audio + record);
}

const std::string V3 = Id3v2Tag(3,
                                {TextFrame(3, "TIT2", "Three title"), TextFrame(3, "TPE1", "Three artist"),
                                 Frame(3, "APIC", std::string(2000, '\x21')), TextFrame(3, "TCON", "(17)")},
                                60);
// The header flag 0x40 announces the extended header, whose size 0x0C counts all its twelve bytes:
// four of size, two of flags, five and one of data. The TXXX frame has status flags 0x60 and the
// grouping flag 0x40, with 9 as its group byte.
const std::string V4 =
    Id3v2Tag(4,
             {TextFrame(4, "TIT2", "Four title"),
              Frame(4, "TXXX", Latin1Payload(std::string(400, 'x')), 0x60, 0x40, "\x09"), TextFrame(4, "TCON", "Rock")},
             100, 0x40, std::string("\0\0\0\x0C\x01\x70\x01\x02\x03\x04\x05\x1B", 12));

// V3 and V4 must stay defined above this table, because it copies them while the file's globals
// are initialised in order. The 500-character title in place of "Three title" adds 489 bytes, more
// than the 60 bytes of padding can take in.
const RoundTrip RoundTripCases[] = {
    {"NoTagNewTitle", "", [](TID3Engine& e) { e.SetTitle("Fresh"); }},
    {"Id3v1OnlyUnchanged", "", [](TID3Engine&) {}},
    {"V3Unchanged", V3, [](TID3Engine&) {}},
    {"V3ShorterTitle", V3, [](TID3Engine& e) { e.SetTitle("S"); }},
    {"V3LongerThanPadding", V3, [](TID3Engine& e) { e.SetTitle(std::string(500, 'L')); }},
    {"V4AddComments", V4,
     [](TID3Engine& e) {
         e.AddComment("MAIN", "First", "ENG");
         e.AddComment("Other", "Second", "DEU");
     }},
    {"V4CompressedItems", V4,
     [](TID3Engine& e) {
         e.Frames().Items(0).SetCompress(true);
         e.Frames().Items(1).SetCompress(true);
     }},
    {"V4EmptyItems", V4,
     [](TID3Engine& e) {
         e.Frames().Add().SetName("TPE2");
         e.SetArtist("");
     }},
    {"V4Footer", V4, [](TID3Engine& e) { e.Header().SetFooterPresent(true); }},
    {"V4FooterShorter", V4,
     [](TID3Engine& e) {
         e.Header().SetFooterPresent(true);
         e.SetTitle("");
     }},
    {"V4Unsynchronised", V4,
     [](TID3Engine& e) {
         e.Header().SetUnsynchronisation(true);
         e.Frames().Add().SetName("PRIV");
         // The data has both an FF before a byte of E0 or more and an FF at the very end, two
         // places where Unsynchronise inserts a zero byte.
         e.Frames().Items(e.Frames().Count() - 1).Data().Bytes() = {0xFF, 0xFB, 0x90, 0xFF};
     }},
    {"V4NoPaddingAndGrouping", V4,
     [](TID3Engine& e) {
         e.SetPadding(0);
         e.Frames().Items(0).SetGroupID(3);
         e.Frames().Items(0).SetReadOnly(true);
     }},
};

INSTANTIATE_TEST_SUITE_P(Writing, RoundTrips, testing::ValuesIn(RoundTripCases),
                         [](const auto& case_info) { return std::string(case_info.param.Name); });

}  // namespace

}  // namespace orvanta
