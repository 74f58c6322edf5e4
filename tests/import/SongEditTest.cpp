// Saving edited tags: the files get the new texts and keep everything else,
// the rows follow, and a file that cannot be written keeps its row.

#include <sys/mount.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "import/FolderImport.h"
#include "import/ImportFixture.h"
#include "import/SongEdit.h"
#include "import/SongImport.h"
#include "support/Id3Fixtures.h"
#include "support/SmallVolume.h"

namespace orvanta {

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

using ::testing::ThrowsMessage;

// A picture frame as taggers write it: encoding, MIME type, picture type,
// description, image bytes (here a few bytes that stand for a JPEG).
std::string PictureFrame(int Version) {
    // The length 14 is given because the text holds zero bytes, at the first of which a plain C
    // string would end: 1 encoding byte, 10 of MIME type and its zero, 1 picture type, 1 zero for
    // the empty description.
    return Frame(Version, "APIC", std::string("\0image/jpeg\0\x03\0", 14) + "\xFF\xD8\xFF\xE0 jpeg bytes");
}

struct TEditCase {
    const char* Name;
    std::string Tag;  // in front of the audio
    bool Id3v1;       // an ID3v1 record behind it
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TEditCase. Without it a failing case would be printed as raw bytes instead of by its name.
void PrintTo(const TEditCase& Case, std::ostream* Out) { *Out << Case.Name; }

// The ID3v2 versions differ in frame ids (three letters in version 2, four from version 3 on) and
// the picture stands once behind and once in front of the texts. The last case has no tag, so the
// save has to make one.
const TEditCase kEditCases[] = {
    {"Version2", Id3v2Tag(2, {TextFrame(2, "TT2", "Old"), TextFrame(2, "TP1", "Abba")}), false},
    {"Version3WithPicture",
     Id3v2Tag(3, {TextFrame(3, "TIT2", "Old"), TextFrame(3, "TPE1", "Abba"), PictureFrame(3)}, 32), false},
    {"Version4WithPicture", Id3v2Tag(4, {PictureFrame(4), TextFrame(4, "TIT2", "Old"), TextFrame(4, "TPE1", "Abba")}),
     false},
    {"Version3AndId3v1", Id3v2Tag(3, {TextFrame(3, "TIT2", "Old"), TextFrame(3, "TPE1", "Abba")}), true},
    {"NoTagAtAll", "", false},
};

// ImportTest is an ordinary fixture, so the parameter comes in through WithParamInterface and
// GetParam() works beside the fixture's library and engine.
class SaveTagsTest : public ImportTest, public ::testing::WithParamInterface<TEditCase> {};

// Builds a file from tag, audio and optional ID3v1 record, adds it to the library, saves a new
// title and genre, then compares the file with what went in: the fields not named, the picture,
// the audio bytes and the total length. Last come the song's row and the genre table.
TEST_P(SaveTagsTest, ChangedTextsOnlyAndTheRowFollows) {
    const TEditCase& edit = GetParam();
    Mp3Recipe recipe = Frames48k(20);
    // Kept apart from the tag so that the same bytes can be looked for after the save, wherever
    // the new tag ends.
    const std::string audio = MakeMp3(recipe);
    const std::string record = edit.Id3v1 ? Id3v1Record({.Title = "Old", .Artist = "Abba", .Genre = 17}) : "";
    WriteFile(FMusic / "song.mp3", edit.Tag + audio + record);
    Addsong(FLibrary.Library(), FEngine, FMedia, "song.mp3", FMusic.Folder());
    // The picture is read through the engine before the save, so both sides of the later
    // comparison are frame data without the frame header. It stays empty in the cases without an
    // APIC frame.
    std::string picture;
    FEngine.SetFileName(FMusic.Folder() + "song.mp3");
    FEngine.SetActive(true);
    if (const TID3Frames_Item* frame = FEngine.Frames().FindFrame("APIC"))
        picture.assign(frame->Data().Bytes().begin(), frame->Data().Bytes().end());
    // SaveTags below is handed this same engine, so the file is let go first.
    FEngine.SetActive(false);

    const std::string path = FMusic.Folder() + "song.mp3";
    const TSongEditReport report =
        SaveTags(FLibrary.Library(), FEngine, {path}, {.Title = "New \xC3\xA9t\xC3\xA9", .Genre = "Jazz"});
    // The streamed message is evaluated only when the check fails, so Failed[0] is not touched
    // while the list is empty.
    ASSERT_TRUE(report.Failed.empty()) << report.Failed[0].Message;
    EXPECT_EQ(report.Saved, std::vector<std::string>{path});

    FEngine.SetFileName(path);
    FEngine.SetActive(true);
    // The title was given as UTF-8 (C3 A9 for é), but the engine's Title() gives Latin-1, where é
    // is the single byte E9.
    EXPECT_EQ(FEngine.Title(), "New \xE9t\xE9");
    EXPECT_EQ(FEngine.Genre(), "Jazz");
    EXPECT_EQ(FEngine.Artist(), edit.Tag.empty() ? "" : "Abba");  // left as the file had it
    const TID3Frames_Item* frame = FEngine.Frames().FindFrame("APIC");
    EXPECT_EQ(frame ? std::string(frame->Data().Bytes().begin(), frame->Data().Bytes().end()) : "", picture);
    // The offset is asked for while the engine is active. The new tag may be longer or shorter
    // than the old one, so the audio is looked for where this tag ends, not at its former place.
    const std::int64_t audio_start = FEngine.TagEnd();
    FEngine.SetActive(false);
    const std::string bytes = ReadFile(FMusic / "song.mp3");
    EXPECT_EQ(bytes.substr(static_cast<std::size_t>(audio_start), audio.size()), audio);  // the audio is untouched
    if (edit.Id3v1) {
        EXPECT_EQ(bytes.size(), static_cast<std::size_t>(audio_start) + audio.size() + 128);
        // The 13 bytes are "TAG" (3), the title in Latin-1 (7) and three zeros, which show that
        // the rest of the field is cleared. The s suffix keeps those zeros in the string.
        EXPECT_EQ(bytes.substr(bytes.size() - 128, 13), "TAGNew \xE9t\xE9\0\0\0"s);
    } else {
        // No ID3v1 record is added to a file that had none: nothing follows the audio.
        EXPECT_EQ(bytes.size(), static_cast<std::size_t>(audio_start) + audio.size());
    }

    const auto songs = ReadSongs();
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(songs[0].Name, "New \xE9t\xE9");
    // The id 2 shows that Jazz got a row of its own and that the row of the import was not
    // renamed.
    EXPECT_EQ(ReadNames("Genre"), (std::vector<NameRow>{{2, "Jazz"}}));  // the old genre row went with it
}

// The generator gives readable test names. GoogleTest demands that they are unique and made of
// letters, digits and underscores, so a new case's Name has to keep to that.
INSTANTIATE_TEST_SUITE_P(Files, SaveTagsTest, ::testing::ValuesIn(kEditCases),
                         [](const auto& item) { return std::string(item.param.Name); });

// A title beyond Latin-1 goes into the frame as typed, in UTF-16 with its
// byte-order mark, which our reader and TagLib read back as typed; the row
// takes its Latin letters. A Latin-1 text keeps encoding 0, as before.
TEST_F(ImportTest, ACyrillicTitleIsKeptAsTypedInUtf16AndTheRowGetsItsLatinLetters) {
    // The song starts with plain Latin-1 texts, so the change of encoding seen below comes from
    // the save.
    WriteSong(FMusic / "a.mp3", {"Gold", "Abba", "Pop", "1", "Old"}, Frames48k(10));
    Addsong(FLibrary.Library(), FEngine, FMedia, "a.mp3", FMusic.Folder());
    const std::string path = FMusic.Folder() + "a.mp3";
    const std::string typed = "Пётр Ильич Чайковский";
    const TSongEditReport report =
        SaveTags(FLibrary.Library(), FEngine, {path}, {.Title = typed, .Album = "Caf\xC3\xA9"});
    ASSERT_TRUE(report.Failed.empty()) << report.Failed[0].Message;

    // ReadSongTexts gives the text as UTF-8, so it can equal what was typed, unlike the row, which
    // keeps Latin-1.
    EXPECT_EQ(ReadSongTexts(FEngine, path).Title, typed);
    {
        // The block closes TagLib's file before the engine opens the same path. to8Bit(true) asks
        // for UTF-8.
        TagLib::MPEG::File file(path.c_str());
        ASSERT_TRUE(file.isValid());
        EXPECT_EQ(file.ID3v2Tag()->title().to8Bit(true), typed);
        EXPECT_EQ(file.ID3v2Tag()->album().to8Bit(true), "Caf\xC3\xA9");
    }
    FEngine.SetFileName(path);
    FEngine.SetActive(true);
    const auto& title = FEngine.Frames().FindFrame("TIT2")->Data().Bytes();
    // П is U+041F; the mark FF FE says low byte first, hence 1F 04.
    EXPECT_EQ(std::string(title.begin(), title.begin() + 5), "\x01\xFF\xFE\x1F\x04");  // encoding 1, FF FE, "П"
    const auto& album = FEngine.Frames().FindFrame("TALB")->Data().Bytes();
    // Encoding byte 0 and four Latin-1 characters: é takes the one byte E9 here, although it was
    // typed as two. The length 5 is needed because the string begins with a zero byte.
    EXPECT_EQ(std::string(album.begin(), album.end()), std::string("\0Caf\xE9", 5));
    FEngine.SetActive(false);

    const auto songs = ReadSongs();
    ASSERT_EQ(songs.size(), 1u);
    // The ë stays as EB because Latin-1 has it; only what lies beyond is respelled.
    EXPECT_EQ(songs[0].Name, "P\xEBtr Il'ich Chaykovskiy");
}

// Only the album is given for two songs that differ in title, artist and genre. Both rows have to
// end at one shared album row, with "Gold" gone from the table and both artists under their former
// ids.
TEST_F(ImportTest, FieldsLeftOutKeepWhatEachFileHas) {
    WriteSong(FMusic / "a.mp3", {"Gold", "Abba", "Pop", "1", "A"}, Frames48k(10));
    WriteSong(FMusic / "b.mp3", {"Gold", "Zappa", "Rock", "2", "B"}, Frames48k(10));
    for (const char* name : {"a.mp3", "b.mp3"}) Addsong(FLibrary.Library(), FEngine, FMedia, name, FMusic.Folder());
    const TSongEditReport report = SaveTags(FLibrary.Library(), FEngine,
                                            {FMusic.Folder() + "a.mp3", FMusic.Folder() + "b.mp3"}, {.Album = "Best"});
    EXPECT_EQ(report.Saved.size(), 2u);
    const auto songs = ReadSongs();
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs[0].Name, "A");
    EXPECT_EQ(songs[1].Name, "B");
    EXPECT_EQ(songs[0].Album, songs[1].Album);
    EXPECT_EQ(ReadNames("Album"), (std::vector<NameRow>{{2, "Best"}}));
    EXPECT_EQ(ReadNames("Artist"), (std::vector<NameRow>{{1, "Abba"}, {2, "Zappa"}}));
}

// A file on a medium that cannot be written is reported by name with the
// reason and keeps its row; the others are saved.
TEST_F(ImportTest, FileThatCannotBeWrittenKeepsItsRow) {
    // Mounting needs root, and root passes by file permission bits. A read-only mount refuses the
    // write even then.
    SmallVolume volume("4m");
    ASSERT_TRUE(volume.Mounted()) << "needs root to mount a small tmpfs";
    WriteSong(volume / "locked.mp3", {"Gold", "Abba", "Pop", "1", "Locked"}, Frames48k(10));
    WriteSong(FMusic / "open.mp3", {"Gold", "Abba", "Pop", "1", "Open"}, Frames48k(10));
    const std::string locked = volume.Path().string() + "/locked.mp3";
    Addsong(FLibrary.Library(), FEngine, FMedia, "locked.mp3", volume.Path().string() + "/");
    Addsong(FLibrary.Library(), FEngine, FMedia, "open.mp3", FMusic.Folder());
    // This has to come after the song is written and added, as nothing can be put on the volume
    // from here on. The kernel also refuses the change while a file there is open for writing.
    ASSERT_EQ(::mount(nullptr, volume.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

    // The locked file goes first, so the test also shows that a failure does not end the save of
    // those behind it.
    const TSongEditReport report =
        SaveTags(FLibrary.Library(), FEngine, {locked, FMusic.Folder() + "open.mp3"}, {.Title = "Changed"});
    ASSERT_EQ(report.Failed.size(), 1u);
    EXPECT_EQ(report.Failed[0].Path, locked);
    EXPECT_NE(report.Failed[0].Message.find("\"" + locked + "\""), std::string::npos) << report.Failed[0].Message;
    EXPECT_EQ(report.Saved, std::vector<std::string>{FMusic.Folder() + "open.mp3"});
    const auto songs = ReadSongs();
    EXPECT_EQ(songs[0].Name, "Locked");
    EXPECT_EQ(songs[1].Name, "Changed");
    const TJobReport text = SaveTagsReport(report);
    EXPECT_EQ(text.Summary, "1 of 2 songs could not be saved.");
    ASSERT_EQ(text.Details.size(), 1u);
    // The line begins with the bare file name, while the full path comes from the message after
    // the dash.
    EXPECT_TRUE(text.Details[0].starts_with("locked.mp3 \u2014 ")) << text.Details[0];
    EXPECT_NE(text.Details[0].find(locked), std::string::npos) << text.Details[0];
}

// What the edit dialog shows of a file is what a save starts from; progress
// hears of each file, and a stop ends the save before the next one.
TEST_F(ImportTest, TagsAsASaveReadsThemProgressAndAStop) {
    WriteSong(FMusic / "a.mp3", {"Gold", "Abba", "(17)", "1/12", "A"}, Frames48k(10));
    WriteSong(FMusic / "b.mp3", {"Gold", "Abba", "Pop", "2", "B"}, Frames48k(10));
    // The genre "(17)" is a reference into the ID3v1 genre list and is shown as its name, Rock.
    // The track "1/12" stays whole, with its total.
    EXPECT_EQ(ReadSongTags(FEngine, FMusic.Folder() + "a.mp3"), (TSongTags{"A", "Abba", "Gold", "Rock", "1/12"}));
    EXPECT_FALSE(FEngine.Active());
    EXPECT_THAT([&] { ReadSongTags(FEngine, FMusic.Folder() + "gone.mp3"); },
                ThrowsMessage<EImportError>(::testing::HasSubstr("gone.mp3")));

    for (const char* name : {"a.mp3", "b.mp3"}) Addsong(FLibrary.Library(), FEngine, FMedia, name, FMusic.Folder());
    struct TStopAfterFirst : TImportProgress {
        void Found(int Count) override { Total = Count; }
        void Importing(int Done, const std::string& Shown) override {
            Seen.push_back(Shown);
            // Done counts the files finished before this one, so 0 means a.mp3 is about to be
            // saved. The stop asked for here does not hold a.mp3 back; it takes effect before
            // b.mp3, which is neither announced nor written.
            if (Done == 0) Stop.request_stop();
        }
        int Total = 0;
        std::vector<std::string> Seen;
        std::stop_source Stop;
    } progress;
    const TSongEditReport report =
        SaveTags(FLibrary.Library(), FEngine, {FMusic.Folder() + "a.mp3", FMusic.Folder() + "b.mp3"},
                 {.Title = "Changed"}, &progress, progress.Stop.get_token());
    EXPECT_EQ(progress.Total, 2);
    EXPECT_EQ(progress.Seen, std::vector<std::string>{"a.mp3"});
    EXPECT_TRUE(report.Stopped);
    EXPECT_EQ(report.Saved, std::vector<std::string>{FMusic.Folder() + "a.mp3"});
    EXPECT_EQ(ReadSongTags(FEngine, FMusic.Folder() + "b.mp3").Title, "B");
    EXPECT_EQ(SaveTagsReport(report).Summary, "Saved the tags of 1 song. Stopped after 1 of 2 files.");
}

// More songs than one transaction takes: every one is saved and its row
// follows, across the batches.
TEST_F(ImportTest, ASaveOfMoreSongsThanABatchSavesThemAll) {
    // The number has to stay above the batch size of the save, or the test no longer crosses from
    // one transaction to the next.
    constexpr int songs = 300;
    std::vector<std::string> paths;
    for (int i = 0; i < songs; ++i) {
        const std::string name = "s" + std::to_string(i) + ".mp3";
        WriteSong(FMusic / name, {"Gold", "Abba", "Pop", "1", "Old"}, Frames48k(2));
        Addsong(FLibrary.Library(), FEngine, FMedia, name, FMusic.Folder());
        paths.push_back(FMusic.Folder() + name);
    }
    const TSongEditReport report = SaveTags(FLibrary.Library(), FEngine, paths, {.Title = "New"});
    // Comparing the whole list checks the order too: saved paths are reported as they were handed
    // over, also across batches.
    EXPECT_EQ(report.Saved, paths);
    EXPECT_TRUE(report.Failed.empty());
    const auto rows = ReadSongs();
    // The size is checked first because all_of is true for an empty list.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(songs));
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](const auto& row) { return row.Name == "New"; }));
    EXPECT_EQ(ReadSongTags(FEngine, paths.back()).Title, "New");
}

// Each inner list holds title, artist, album, genre and track in that order. Title (A, B) and
// genre (Pop, Rock) differ and come out as nullopt, which is distinct from an empty text that all
// songs share.
TEST(SharedTagsTest, AFieldWhoseValuesDifferHasNone) {
    const TTagChanges shared = SharedTags({{"A", "Abba", "Gold", "Pop", "1"}, {"B", "Abba", "Gold", "Rock", "1"}});
    EXPECT_EQ(shared.Title, std::nullopt);
    EXPECT_EQ(shared.Artist, "Abba");
    EXPECT_EQ(shared.Album, "Gold");
    EXPECT_EQ(shared.Genre, std::nullopt);
    EXPECT_EQ(shared.Track, "1");
    EXPECT_EQ(SharedTags({{"", "", "", "", ""}}).Title, "");  // an empty text is a value too
}

// Of the three genres in the library, Rock is in the table already, Schlager is not, and the empty
// one is no choice: 126 + 1 = 127.
TEST_F(ImportTest, GenreChoicesAreTheTablesAndTheLibrarysEachOnce) {
    WriteSong(FMusic / "a.mp3", {"Gold", "Abba", "Rock", "1", "A"}, Frames48k(10));
    WriteSong(FMusic / "b.mp3", {"Gold", "Abba", "Schlager", "1", "B"}, Frames48k(10));
    WriteSong(FMusic / "c.mp3", {"Gold", "Abba", "", "1", "C"}, Frames48k(10));
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
        Addsong(FLibrary.Library(), FEngine, FMedia, name, FMusic.Folder());
    const std::vector<std::string> genres = GenreChoices(FLibrary.Library());
    EXPECT_EQ(genres.size(), 127u);  // the table's 126 and the library's own
    EXPECT_EQ(std::count(genres.begin(), genres.end(), "Rock"), 1);
    EXPECT_EQ(std::count(genres.begin(), genres.end(), "Schlager"), 1);
    EXPECT_TRUE(std::is_sorted(genres.begin(), genres.end()));
    EXPECT_EQ(std::count(genres.begin(), genres.end(), ""), 0);
}

// A valid text comes back byte for byte, and the field's name goes into the message of a refusal.
// The overlong forms must be refused although they would yield a character: C1 81 gives 1 * 64 + 1
// = 0x41, an "A" that UTF-8 allows only as one byte.
TEST(TagTextTest, TypedTextsAreTakenInAnyScriptAndRefusedOnlyWhenNoUtf8) {
    EXPECT_EQ(TypedTagText("title", "Caf\xC3\xA9"), "Caf\xC3\xA9");
    EXPECT_EQ(TypedTagText("title", "\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F"),
              "\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F");
    // Bytes that are no UTF-8: a lone Latin-1 byte, overlong forms of a zero
    // byte and of "A", a surrogate, a code point past U+10FFFF, a sequence
    // cut short.
    for (const char* bytes :
         {"A\xE9", "A\xC0\x80", "\xC1\x81", "\xE0\x81\x81", "\xED\xA0\x80", "\xF4\x90\x80\x80", "ab\xE2\x82"})
        EXPECT_THAT([&] { TypedTagText("artist", bytes); },
                    ThrowsMessage<ETagTextError>("The artist is no valid text (its bytes are not UTF-8)."))
            << bytes;
}

}  // namespace

}  // namespace orvanta
