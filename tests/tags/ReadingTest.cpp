// Activation and reading: where the tag is found, how its frames are read in
// each version's layout, the ID3v1 import and the limits of damaged files.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/Id3Fixtures.h"
#include "tags/TagFiles.h"

namespace orvanta {

namespace {

const std::string Audio = AudioBytes(3000);

std::vector<std::string> FrameNames(const TID3Engine& Engine) {
    std::vector<std::string> names;
    for (int i = 0; i < Engine.Frames().Count(); ++i) names.push_back(Engine.Frames().Items(i).Name());
    return names;
}

TEST(Reading, FileWithoutAnyTagReadsEmpty) {
    TagFile file(Audio);
    TID3Engine& engine = file.Open();
    EXPECT_TRUE(engine.Active());
    EXPECT_EQ(engine.Album(), "");
    EXPECT_EQ(engine.Artist(), "");
    EXPECT_EQ(engine.Genre(), "");
    EXPECT_EQ(engine.Track(), "");
    EXPECT_EQ(engine.Title(), "");
    EXPECT_EQ(engine.Frames().Count(), 0);
    // An active engine that found no header reports -1; a deactivated one reports 0.
    EXPECT_EQ(engine.Header().Size(), -1);
    EXPECT_EQ(engine.TagLength(), 0);
    EXPECT_EQ(engine.TagOffset(), 0);
}

TEST(Reading, Version4TagGivesTextsHeaderAndLength) {
    const std::string tag =
        Id3v2Tag(4,
                 {TextFrame(4, "TALB", "Album"), TextFrame(4, "TPE1", "Artist"), TextFrame(4, "TCON", "(17)"),
                  TextFrame(4, "TRCK", "3/12"), TextFrame(4, "TIT2", "  Title  "), TextFrame(4, "TYER", "1999"),
                  TextFrame(4, "TENC", "Enc"), TextFrame(4, "TIT3", "Sub")},
                 40);
    TagFile file(tag + Audio);
    TID3Engine& engine = file.Open();
    EXPECT_EQ(engine.Album(), "Album");
    EXPECT_EQ(engine.Artist(), "Artist");
    EXPECT_EQ(engine.Genre(), "Rock");
    EXPECT_EQ(engine.Track(), "3/12");
    EXPECT_EQ(engine.Title(), "Title");
    EXPECT_EQ(engine.Year(), "1999");
    EXPECT_EQ(engine.EncodedBy(), "Enc");
    EXPECT_EQ(engine.SubTitle(), "Sub");
    EXPECT_EQ(engine.Header().VersionNumber(), 4);
    // The header's size leaves out its own ten bytes but counts the 40 bytes of padding; TagLength
    // counts all of it.
    EXPECT_EQ(engine.Header().Size(), static_cast<int>(tag.size()) - 10);
    EXPECT_EQ(engine.Padding(), 40);
    EXPECT_EQ(engine.TagLength(), static_cast<std::int64_t>(tag.size()));
}

TEST(Reading, DeactivationForgetsTagAndFileNameIsIgnoredWhileActive) {
    TagFile first(Id3v2Tag(4, {TextFrame(4, "TIT2", "First")}) + Audio);
    TagFile second(Id3v2Tag(4, {TextFrame(4, "TIT2", "Second")}) + Audio, "other.mp3");
    TID3Engine& engine = first.Open();
    // An active engine ignores a new file name, and activating it again changes nothing. The name
    // is accepted once the engine is inactive, as the end of the test shows.
    engine.SetFileName(second.Path());
    EXPECT_EQ(engine.FileName(), first.Path());
    engine.SetActive(true);
    EXPECT_EQ(engine.Title(), "First");

    engine.SetActive(false);
    EXPECT_FALSE(engine.Active());
    EXPECT_EQ(engine.Title(), "");
    EXPECT_EQ(engine.Frames().Count(), 0);
    EXPECT_EQ(engine.Header().Size(), 0);
    // While inactive, a setter drops its value without an error, and AddComment reports the
    // refusal as -1; neither adds a frame.
    engine.SetTitle("ignored");
    EXPECT_EQ(engine.AddComment("a", "b", "ENG"), -1);
    EXPECT_EQ(engine.Frames().Count(), 0);

    engine.SetFileName(second.Path());
    engine.SetActive(true);
    EXPECT_EQ(engine.Title(), "Second");
}

// A caller has to look at Active() to learn that the file was not opened: no exception is thrown
// and OnFileOpen stays silent.
TEST(Reading, MissingFileLeavesEngineInactiveWithoutError) {
    TempDir dir;
    TID3Engine engine;
    int events = 0;
    engine.OnFileOpen = [&](TID3Engine&) { ++events; };
    engine.SetFileName((dir / "missing.mp3").string());
    EXPECT_NO_THROW(engine.SetActive(true));
    EXPECT_FALSE(engine.Active());
    EXPECT_EQ(events, 0);
}

TEST(Reading, EventsFireInOrder) {
    TagFile file(Id3v2Tag(4, {TextFrame(4, "TIT2", "T")}) + Audio);
    std::string order;
    // The engine is taken before activation, so the handlers are in place for the events that Open
    // sets off.
    TID3Engine& engine = file.Engine();
    engine.OnReadTag = [&](TID3Engine& sender) {
        EXPECT_EQ(&sender, &engine);
        order += "read,";
    };
    engine.OnFileOpen = [&](TID3Engine&) { order += "open,"; };
    engine.OnFileClose = [&](TID3Engine&) { order += "close,"; };
    file.Open();
    // Activation has by now read the tag and then reported the file open. This second read adds
    // only a read event, and of the two deactivations below only the first reports a close.
    engine.ReadTag();
    engine.SetActive(false);
    engine.SetActive(false);
    EXPECT_EQ(order, "read,open,read,close,");
}

TEST(Reading, Id3v1RecordBecomesFramesWithPadding250) {
    Id3v1Fields fields{.Title = " Title ",
                       .Artist = "Artist",
                       .Album = "Album",
                       .Year = "2001",
                       .Comment = "Note",
                       .Track = 7,
                       .Genre = 17};
    TagFile file(Audio + Id3v1Record(fields));
    TID3Engine& engine = file.Open();
    EXPECT_EQ(engine.Title(), "Title");
    EXPECT_EQ(engine.Artist(), "Artist");
    EXPECT_EQ(engine.Album(), "Album");
    EXPECT_EQ(engine.Year(), "2001");
    EXPECT_EQ(engine.Track(), "7");
    EXPECT_EQ(engine.Comment(), "Note");
    // The genre byte names a table entry: a "TCON" frame follows "TRCK".
    EXPECT_EQ(engine.Genre(), "Rock");
    EXPECT_EQ(FrameNames(engine), (std::vector<std::string>{"TALB", "TPE1", "TIT2", "TYER", "COMM", "TRCK", "TCON"}));
    // The file holds no ID3v2 tag, so the 250 bytes of padding come from the import, while
    // TagLength stays 0 and the header's size -1, as in a file without a tag.
    EXPECT_EQ(engine.Padding(), 250);
    EXPECT_EQ(engine.TagLength(), 0);
    EXPECT_EQ(engine.Header().Size(), -1);
    EXPECT_TRUE(engine.Header().ExtendedHeaderPresent());
    EXPECT_TRUE(engine.Header().ExtendedHeader().TagIsAnUpdate());
}

// Only title and genre are given, yet the empty fields get frames too. An unknown genre is the
// exception and adds no "TCON". Track zero is read as the text "0", not as a missing track.
TEST(Reading, Id3v1GenreOutsideTableAddsNoFrameAndTrackZeroIsDigit) {
    for (int genre : {126, 200, 255}) {
        TagFile file(Audio + Id3v1Record({.Title = "T", .Genre = genre}));
        TID3Engine& engine = file.Open();
        EXPECT_EQ(FrameNames(engine), (std::vector<std::string>{"TALB", "TPE1", "TIT2", "TYER", "COMM", "TRCK"}));
        EXPECT_EQ(engine.Genre(), "");
        EXPECT_EQ(engine.Track(), "0");
    }
}

TEST(Reading, FullSearchFindsTheFirstMatchOfTheLastBlockThatHasOne) {
    const std::string tag = Id3v2Tag(4, {TextFrame(4, "TIT2", "Found")});
    // The tag starts at 5000, behind the first 4096 bytes. Opening without the full search does
    // not find it.
    const std::string file_bytes = AudioBytes(5000) + tag + AudioBytes(100);
    TagFile plain(file_bytes);
    EXPECT_EQ(plain.Open().Title(), "");

    TagFile searched(file_bytes);
    TID3Engine& engine = searched.Open(true);
    EXPECT_EQ(engine.Title(), "Found");
    EXPECT_EQ(engine.TagOffset(), 5000);
    EXPECT_EQ(engine.TagLength(), static_cast<std::int64_t>(tag.size()));

    // A match in a later block replaces one in an earlier block, and within a
    // block the first match counts.
    const std::string early = Id3v2Tag(4, {TextFrame(4, "TIT2", "Early")});
    const std::string late = Id3v2Tag(4, {TextFrame(4, "TIT2", "Late")});
    // Two early tags start at 100, and the audio after them is sized so that the late one starts
    // at 100 + (4096 + 10 - 100) = 4106, ten bytes into the second block, whatever the early tags'
    // length.
    TagFile two(AudioBytes(100) + early + early + AudioBytes(4096 + 10 - 100 - 2 * early.size()) + late +
                AudioBytes(50));
    EXPECT_EQ(two.Open(true).Title(), "Late");
    EXPECT_EQ(two.Engine().TagOffset(), 4106);
    // The test of a block's last offsets reads past its end.
    TagFile straddling(AudioBytes(4094) + late + AudioBytes(50));
    // The tag starts at 4094, so "ID" are the first block's last two bytes and the "3" lies at
    // 4096, in the next block.
    EXPECT_EQ(straddling.Open(true).Title(), "Late");
    EXPECT_EQ(straddling.Engine().TagOffset(), 4094);
}

TEST(Reading, ReadOnlyFileIsReadButNotWritable) {
    TagFile file(Id3v2Tag(3, {TextFrame(3, "TIT2", "Locked")}) + Audio);
    namespace fs = std::filesystem;
    fs::permissions(file.Dir().Path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(file.Path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string path = file.Path();
    // Permission bits do not stop root, so this runs as an ordinary user. Title, read-only state
    // and error are joined by "|" into the one string that comes back.
    const std::string result = RunUnprivileged([&] {
        TID3Engine engine;
        engine.SetFileName(path);
        engine.SetActive(true);
        std::string text = engine.Title() + "|" + (engine.ReadOnlyFile() ? "ro" : "rw");
        try {
            engine.SetTitle("Changed");
            engine.WriteTag();
        } catch (const EID3Exception& error) {
            text += std::string("|") + error.what();
        }
        return text;
    });
    EXPECT_EQ(result, "Locked|ro|Cannot write the tag of \"" + path + "\": the file is open for reading only");
    EXPECT_EQ(file.Bytes(), Id3v2Tag(3, {TextFrame(3, "TIT2", "Locked")}) + Audio);
}

TEST(Reading, CompressedAndEncryptedFramesOfTheEnginesLayout) {
    // The title's 14 characters and the encoding byte ahead of them make 15 bytes, the 0x0F in
    // both data length indicators.
    const std::string text = Latin1Payload("Deflated title");
    // Grouping, encryption and data length indicator ahead of the data, not
    // counted in the size.
    const std::string packed = ZlibCompress(text);
    // Compressed first and encrypted second, so reading has to decrypt before it inflates. XOR
    // with the same byte undoes itself, which lets the handler below use the same step.
    std::string secret = packed;
    for (char& c : secret) c = static_cast<char>(c ^ 0x5A);
    // Format flags 0x09 mean compressed with a data length indicator; 0x4D adds grouping (0x40)
    // and encryption (0x04). The second frame's extra bytes are group 7, encryption method 0x80 =
    // 128 and the length, in this order. Its status flag 0x40 is the one TagAlterDiscardable
    // reports.
    const std::string tag = Id3v2Tag(4, {
                                            Frame(4, "TIT2", packed, 0, 0x09, std::string("\0\0\0\x0F", 4)),
                                            Frame(4, "TALB", secret, 0x40, 0x4D, std::string("\x07\x80\0\0\0\x0F", 6)),
                                            TextFrame(4, "TPE1", "Next"),
                                        });
    TagFile file(tag + Audio);
    TID3Engine& engine = file.Engine();
    std::string seen;
    // The handler changes the stream's bytes in place. It is called with the position at the end,
    // and the size covers only the encrypted data, without the six bytes ahead of it.
    engine.OnFrameDecrypt = [&](TID3Frames_Item& frame, TMemoryStream& stream) {
        seen = frame.Name() + " " + std::to_string(frame.GroupID()) + " " + std::to_string(frame.EncryptionID()) + " " +
               std::to_string(stream.Position()) + "/" + std::to_string(stream.Size());
        for (auto& b : stream.Bytes()) b ^= 0x5A;
    };
    file.Open();
    EXPECT_EQ(engine.Title(), "Deflated title");
    EXPECT_EQ(engine.Album(), "Deflated title");
    EXPECT_EQ(seen, "TALB 7 128 " + std::to_string(packed.size()) + "/" + std::to_string(packed.size()));
    EXPECT_TRUE(engine.Frames().Items(1).Encrypted());
    EXPECT_TRUE(engine.Frames().Items(1).TagAlterDiscardable());
    // Reading the frame after these two shows that their extra bytes were stepped over, though the
    // sizes do not count them.
    EXPECT_EQ(engine.Artist(), "Next");
    EXPECT_EQ(engine.TagLength(), static_cast<std::int64_t>(tag.size()));
}

}  // namespace

}  // namespace orvanta
