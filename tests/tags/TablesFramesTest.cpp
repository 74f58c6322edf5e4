// The genre and frame-name tables, and the frame items with their setters'
// side effects, display names and texts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tags/ID3Engine.h"

namespace orvanta {

namespace {

TEST(Tables, GenreEntriesByNumber) {
    // Valid numbers are 0 to 125, so 126 and -1 below are the nearest ones outside on either side.
    EXPECT_EQ(GenreTable.size(), 126u);
    EXPECT_EQ(GenreEntry(0), "(0) Blues");
    EXPECT_EQ(GenreEntry(17), "(17) Rock");
    EXPECT_EQ(GenreEntry(7), "(7) Hip - Hop");
    // The spelling is the table's own and part of what is compared, so correcting it in the table
    // breaks this check.
    EXPECT_EQ(GenreEntry(67), "(67) Psychadelic");
    EXPECT_EQ(GenreEntry(81), "(81) Folk-Rock");
    EXPECT_EQ(GenreEntry(123), "(123) A capella");
    EXPECT_EQ(GenreEntry(125), "(125) Dance Hall");
    // GenreName gives the bare name, GenreEntry the same with the number in parentheses before it.
    EXPECT_EQ(GenreName(62), "Pop / Funk");
    for (int bad : {126, -1}) {
        EXPECT_THAT([&] { GenreEntry(bad); },
                    ::testing::ThrowsMessage<EID3Exception>("List index out of bounds (" + std::to_string(bad) + ")"));
    }
}

TEST(Tables, FrameDescriptionsIgnoreCase) {
    EXPECT_EQ(FrameNameTable.size(), 75u);
    std::string description;
    ASSERT_TRUE(FrameDescription("tcon", description));
    EXPECT_EQ(description, "Content type");
    ASSERT_TRUE(FrameDescription("TDRC", description));
    EXPECT_EQ(description, "Recording time");
    ASSERT_TRUE(FrameDescription("TPE4", description));
    EXPECT_EQ(description, "Interpreted, remixed, or otherwise modified by");
    EXPECT_FALSE(FrameDescription("APIC", description));
    // A three-character identifier gives its four-character counterpart, or an empty string where
    // the table has none, as for "PIC".
    EXPECT_EQ(V22FrameCounterpart("TT2"), "TIT2");
    EXPECT_EQ(V22FrameCounterpart("PIC"), "");
}

TEST(FrameItems, SettersWithSideEffects) {
    TID3Frames frames(nullptr);
    TID3Frames_Item& item = frames.Add();
    EXPECT_EQ(item.Name(), "");
    // Without a name, an item shows the name of its class instead.
    EXPECT_EQ(item.DisplayName(), "TID3Frames_Item");
    EXPECT_EQ(item.StatusFlags() | item.FormatFlags(), 0);
    // Calling the setter is enough to turn on the data length indicator, even when compression is
    // set to false.
    item.SetCompress(false);
    EXPECT_TRUE(item.DataLengthIndicator());
    // Likewise, giving a group turns grouping on, even for group 0.
    item.SetGroupID(0);
    EXPECT_TRUE(item.Grouping());
    item.SetGrouping(false);
    EXPECT_EQ(item.GroupID(), 0);
    item.SetEncryptionID(3);
    EXPECT_TRUE(item.Encrypted());
    // The size follows from the data the item holds, so setting it has no effect and an item
    // without data stays at 0.
    item.SetDataSize(99);
    EXPECT_EQ(item.DataSize(), 0);
}

TEST(FrameItems, NamesLookupsAndDisplayNames) {
    TID3Frames frames(nullptr);
    TID3Frames_Item& lower = frames.Add();
    lower.SetName("tit2");
    EXPECT_EQ(lower.DisplayName(), "Title");
    lower.SetName("TI");  // too short: ignored
    EXPECT_EQ(lower.Name(), "tit2");
    // Lookup compares the case of the letters, although the display name above was found for
    // "tit2".
    EXPECT_EQ(frames.FindFrame("TIT2"), nullptr);
    TID3Frames_Item& apic = frames.Add();
    // A longer name is cut to its first four characters, while a shorter one leaves the old name
    // in place.
    apic.SetName("APICTURE");
    EXPECT_EQ(apic.Name(), "APIC");
    EXPECT_EQ(apic.DisplayName(), "APIC");
    EXPECT_EQ(frames.FindFrame("APIC"), &apic);
    EXPECT_THROW(frames.Items(2), EID3Exception);
    frames.Delete(0);
    // Deleting an item must not move the others in memory: references handed out by Add stay valid
    // for the items that remain.
    EXPECT_EQ(&frames.Items(0), &apic);
}

TEST(FrameItems, TextsAndCopies) {
    TID3Frames frames(nullptr);
    TID3Frames_Item& item = frames.Add();
    item.SetName("TIT2");
    item.SetReadOnly(true);
    item.SetAsText("Hello");
    // Five characters and the encoding byte before them.
    EXPECT_EQ(item.DataSize(), 6);
    EXPECT_EQ(item.AsText(), "Hello");
    EXPECT_TRUE(item.ReadOnly());

    TID3Frames copy(nullptr);
    // The item already there shows that Assign replaces the list instead of adding to it.
    copy.Add().SetName("XXXX");
    copy.Assign(frames);
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.Items(0).Name(), "TIT2");
    EXPECT_TRUE(copy.Items(0).ReadOnly());
    EXPECT_EQ(copy.Items(0).AsText(), "Hello");
}

}  // namespace

}  // namespace orvanta
