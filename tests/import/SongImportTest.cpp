/*
 * Checks how one media file becomes a row of the Songs table, with links to rows of the Album,
 * Artist and Genre tables. The import tests write a small file, pass it to Addsong with a library,
 * a tag engine and a media object, and read the tables back through ReadSongs and ReadNames.
 * Expected ids are written as plain numbers, so the order of the imports within a test decides
 * them. Engine and media object are reused between the imports of a test, which is why some tests
 * also check that Addsong has closed them again. The path and title functions are tested on
 * strings alone, without a library.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "database/sqlite3dll.h"
#include "import/ImportFixture.h"
#include "import/SongImport.h"
#include "import/TagReading.h"
#include "platform/MediaLength.h"
#include "support/ApeFixtures.h"
#include "support/Id3Fixtures.h"
#include "support/OddNames.h"
#include "support/TempDir.h"
#include "tags/ID3Engine.h"

namespace orvanta {

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Path is the input, the other two are the parts expected from it. Directory keeps its trailing
// slash, and either part may be empty.
struct PathCase {
    const char* Path;
    const char* FileName;
    const char* Directory;
};

constexpr PathCase kPathCases[] = {
    {"/music/Abbey Road/01 Come Together.mp3", "01 Come Together.mp3", "/music/Abbey Road/"},
    {"song.mp3", "song.mp3", ""},
    {"/music/", "", "/music/"},
    {"/song.mp3", "song.mp3", "/"},
    {"", "", ""},
    {"C:\\Music\\song.mp3", "C:\\Music\\song.mp3", ""},  // only "/" separates
    {"/a\\b/c\\d.mp3", "c\\d.mp3", "/a\\b/"},
};

TEST(SongImportTest, PathSplitsAtTheLastSlash) {
    for (const auto& c : kPathCases) {
        EXPECT_EQ(GetFileName(c.Path), c.FileName) << c.Path;
        EXPECT_EQ(GetDirectory(c.Path), c.Directory) << c.Path;
        // Joined again, the parts must give the whole path, so the split neither loses nor doubles
        // the slash: "/song.mp3" is "/" and "song.mp3".
        EXPECT_EQ(GetDirectory(c.Path) + GetFileName(c.Path), c.Path);
    }
}

// Shared base of the import tests below; tests that need special bytes in a file call WriteMp3 and
// Addsong themselves instead of AddSong.
class Import : public ImportTest {
protected:
    // Writes a song into the music folder and imports it.
    void AddSong(const std::string& FileName, const SongTags& Tags, const Mp3Recipe& Recipe = Frames48k(50)) {
        // The file must be on disk before Addsong runs, since the import reads both its length and
        // its tag from there.
        WriteSong(FMusic / FileName, Tags, Recipe);
        Addsong(FLibrary.Library(), FEngine, FMedia, FileName, FMusic.Folder());
    }
};

TEST_F(Import, OneFileGivesOneRowLinkedToNewNameRows) {
    // SongTags takes album, artist, genre, track and title in this order. 2500 frames of 24 ms are
    // 60,000 ms, the 60 seconds expected below.
    AddSong("01 Come Together.mp3", {"Abbey Road", "The Beatles", "Rock", "1/17", "Come Together"}, Frames48k(2500));
    const auto songs = ReadSongs();
    // An ASSERT and not an EXPECT: the test must stop here when no row was written, or songs[0]
    // would read past the end.
    ASSERT_EQ(songs.size(), 1u);
    const SongRow& row = songs[0];
    EXPECT_EQ(row.Id, 1);
    EXPECT_EQ(ReadNames("Album"), (std::vector<NameRow>{{1, "Abbey Road"}}));
    EXPECT_EQ(ReadNames("Artist"), (std::vector<NameRow>{{1, "The Beatles"}}));
    EXPECT_EQ(ReadNames("Genre"), (std::vector<NameRow>{{1, "Rock"}}));
    // The links are ids, not names. Each name table counts on its own, so the first album, artist
    // and genre are all 1.
    EXPECT_EQ(row.Album, 1);
    EXPECT_EQ(row.Artist, 1);
    EXPECT_EQ(row.Genre, 1);
    EXPECT_EQ(row.Track, "1/17");
    EXPECT_EQ(row.Length, 60);
    EXPECT_EQ(row.Name, "Come Together");
    EXPECT_EQ(row.FileName, "01 Come Together.mp3");
    EXPECT_EQ(row.Directory, FMusic.Folder());
    // The media file was closed again.
    EXPECT_THROW(FMedia.Length(), EMediaLengthException);
}

TEST_F(Import, NamesAreFoundAgainAndNewOnesAdded) {
    AddSong("a.mp3", {"Help!", "The Beatles", "Rock", "1", "Help!"});
    AddSong("b.mp3", {"HELP!", "The Beatles", "Pop", "2", "Yesterday"});  // another album: names respect case
    AddSong("c.mp3", {"Help!", "Other", "Rock", "3", "Ticket to Ride"});
    // Ids follow the order of first appearance: a.mp3 adds "Help!" as 1, b.mp3 adds "HELP!" as 2,
    // and c.mp3 finds row 1 again.
    EXPECT_EQ(ReadNames("Album"), (std::vector<NameRow>{{1, "Help!"}, {2, "HELP!"}}));
    EXPECT_EQ(ReadNames("Artist"), (std::vector<NameRow>{{1, "The Beatles"}, {2, "Other"}}));
    EXPECT_EQ(ReadNames("Genre"), (std::vector<NameRow>{{1, "Rock"}, {2, "Pop"}}));
    const auto songs = ReadSongs();
    ASSERT_EQ(songs.size(), 3u);
    // The triples are album, artist and genre. b.mp3 brings a new album and genre but a known
    // artist, which gives 2, 1, 2; c.mp3 returns to the first album and genre with a new artist,
    // which gives 1, 2, 1.
    EXPECT_EQ((std::vector<std::int64_t>{songs[1].Album, songs[1].Artist, songs[1].Genre}),
              (std::vector<std::int64_t>{2, 1, 2}));
    EXPECT_EQ((std::vector<std::int64_t>{songs[2].Album, songs[2].Artist, songs[2].Genre}),
              (std::vector<std::int64_t>{1, 2, 1}));
}

// Overlong forms, surrogates and zero bytes in a tag: the song is imported,
// each invalid part a "?", a zero byte the end of its text.
TEST_F(Import, InvalidTextsOfATagAreStoredAsTheReaderGivesThem) {
    Mp3Recipe recipe = Frames48k(10);
    // Before holds the bytes in front of the audio, the place of an ID3v2 tag. The tag is put in
    // whole because its texts are not valid ones that SongTags could describe.
    recipe.Before = OddTextTag();
    WriteMp3(FMusic / "odd.mp3", recipe);
    Addsong(FLibrary.Library(), FEngine, FMedia, "odd.mp3", FMusic.Folder());
    EXPECT_EQ(ReadNames("Album"), (std::vector<NameRow>{{1, kOddTexts.Album}}));
    EXPECT_EQ(ReadNames("Artist"), (std::vector<NameRow>{{1, kOddTexts.Artist}}));
    EXPECT_EQ(ReadNames("Genre"), (std::vector<NameRow>{{1, kOddTexts.Genre}}));
    const auto songs = ReadSongs();
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(songs[0].Name, kOddTexts.Title);
}

TEST_F(Import, QuotesAreStoredAsTheyAre) {
    TempDir music;
    std::filesystem::create_directory(music / "Guns N' Roses");
    // The folder, the file name and four of the five tag texts hold an apostrophe, which would end
    // a string literal if a value were pasted into the SQL text.
    const std::string folder = music.Folder() + "Guns N' Roses/";
    const SongTags tags{"Appetite for Destruction '87", "Guns N' Roses", "Rock 'n' Roll", "9", "Sweet Child o' Mine"};
    // The second round makes the search for existing names meet the quotes too. If a quoted name
    // were not found again, its table would get a second row.
    for (int i = 0; i < 2; ++i) {
        WriteSong(folder + "'09' Sweet Child.mp3", tags, Frames48k(10));
        Addsong(FLibrary.Library(), FEngine, FMedia, "'09' Sweet Child.mp3", folder);
    }
    EXPECT_EQ(ReadNames("Album"), (std::vector<NameRow>{{1, "Appetite for Destruction '87"}}));
    EXPECT_EQ(ReadNames("Artist"), (std::vector<NameRow>{{1, "Guns N' Roses"}}));
    EXPECT_EQ(ReadNames("Genre"), (std::vector<NameRow>{{1, "Rock 'n' Roll"}}));
    const auto songs = ReadSongs();
    ASSERT_EQ(songs.size(), 2u);  // the same file twice gives two rows
    for (const auto& row : songs) {
        EXPECT_EQ(row.Name, "Sweet Child o' Mine");
        EXPECT_EQ(row.FileName, "'09' Sweet Child.mp3");
        EXPECT_EQ(row.Directory, folder);
        EXPECT_EQ(row.Album, 1);
    }
    EXPECT_EQ(songs[0].Id, 1);
    EXPECT_EQ(songs[1].Id, 2);
}

TEST_F(Import, FileWithoutTagSharesEmptyNameRows) {
    Mp3Recipe untagged = Frames48k(20);
    WriteMp3(FMusic / "untagged.mp3", untagged);
    Addsong(FLibrary.Library(), FEngine, FMedia, "untagged.mp3", FMusic.Folder());
    // The empty album, artist and genre of this tag must find the rows that the untagged file has
    // made, so an empty name is shared like any other.
    AddSong("tagged.mp3", {"", "", "", "", "Only a title"});
    for (const char* table : {"Album", "Artist", "Genre"})
        EXPECT_EQ(ReadNames(table), (std::vector<NameRow>{{1, ""}})) << table;
    const auto songs = ReadSongs();
    ASSERT_EQ(songs.size(), 2u);
    for (const auto& row : songs) {
        EXPECT_EQ((std::vector<std::int64_t>{row.Album, row.Artist, row.Genre}), (std::vector<std::int64_t>{1, 1, 1}));
        EXPECT_EQ(row.Track, "");
        EXPECT_EQ(row.TrackType, "text");
    }
    EXPECT_EQ(songs[0].Name, "untagged");  // its file's name
    EXPECT_EQ(songs[1].Name, "Only a title");
}

// Name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores, as GoogleTest requires.
struct FileNameTitleCase {
    const char* Name;
    const char* FileName;
    const char* Title;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay in the
// same namespace as the struct.
void PrintTo(const FileNameTitleCase& c, std::ostream* out) { *out << c.Name; }

// The title as a tag's own text (UTF-8), before the library's text rules.
constexpr FileNameTitleCase kFileNameTitleCases[] = {
    {"WithoutItsExtension", "01 Come Together.mp3", "01 Come Together"},
    {"OnlyTheLastExtension", "a.b.MP3", "a.b"},
    {"WithoutAnyExtension", "song", "song"},
    {"AllExtension", ".mp3", ".mp3"},
    {"Utf8Name", "Caf\xC3\xA9.flac", "Caf\xC3\xA9"},
    {"Latin1Name", "Caf\xE9.mp3", "Caf\xC3\xA9"},  // no UTF-8: the file system's bytes as Latin-1
    {"TrimmedAsATagText", " Spaced .mp3", "Spaced"},
};

// Needs no import fixture: FileNameTitle gets only a path, and no file is written for it.
class FileNameTitleTest : public ::testing::TestWithParam<FileNameTitleCase> {};

TEST_P(FileNameTitleTest, IsTheNameWithoutItsExtensionAsATagTextReadsIt) {
    // The folder in front makes the title start after the last slash: "/music/a.b.MP3" gives
    // "a.b". For ".mp3" nothing would be left without the extension, so the name stays whole.
    EXPECT_EQ(FileNameTitle(std::string("/music/") + GetParam().FileName), GetParam().Title);
}

INSTANTIATE_TEST_SUITE_P(Names, FileNameTitleTest, ::testing::ValuesIn(kFileNameTitleCases),
                         [](const auto& item) { return std::string(item.param.Name); });

// A name beyond Latin-1 becomes what a UTF-8 title frame of the same text
// becomes, so that one rule makes every text of the library.
TEST_F(Import, ANameBeyondLatin1TitlesTheSongAsATitleFrameOfItWould) {
    const std::string name = "\xD0\x9F\xD1\x91\xD1\x82\xD1\x80 \xE2\x80\x93 Caf\xC3\xA9";  // "Пётр – Café"
    Mp3Recipe tagged = Frames48k(20);
    // This file gets its title from the TIT2 frame, the other one has no tag and gets it from its
    // file name; the text is the same in both.
    tagged.Before = Id3v2Tag(3, {Frame(3, "TIT2", Utf8Payload(name))});
    WriteMp3(FMusic / "tagged.mp3", tagged);
    WriteMp3(FMusic / (name + ".mp3"), Frames48k(20));
    Addsong(FLibrary.Library(), FEngine, FMedia, "tagged.mp3", FMusic.Folder());
    Addsong(FLibrary.Library(), FEngine, FMedia, name + ".mp3", FMusic.Folder());
    const auto songs = ReadSongs();
    ASSERT_EQ(songs.size(), 2u);
    // Two empty names would be equal as well, so the comparison below counts only when the first
    // name holds text.
    EXPECT_FALSE(songs[0].Name.empty());
    EXPECT_EQ(songs[1].Name, songs[0].Name);
}

TEST_F(Import, GenreReferenceBecomesItsName) {
    AddSong("a.mp3", {"A", "B", "(17)", "", "T"});
    AddSong("b.mp3", {"A", "B", "17", "", "T"});   // a bare number of the table, too
    AddSong("c.mp3", {"A", "B", "200", "", "T"});  // a number past it stays as it is
    // Three songs leave two rows, because the reference is turned into its name before the search:
    // "(17)" and "17" both arrive as "Rock" and share row 1.
    EXPECT_EQ(ReadNames("Genre"), (std::vector<NameRow>{{1, "Rock"}, {2, "200"}}));
}

TEST_F(Import, SongsWithABrokenFrameOrOnlyAnApeTagAreImported) {
    // A TXXX frame whose compressed data zlib refuses, beside five good frames.
    Mp3Recipe broken = Frames48k(50);
    // In ID3v2.3 the value 0x80 in a frame's second flag byte marks it as compressed, and the four
    // extra bytes stand where the unpacked size belongs.
    broken.Before = Id3v2Tag(3, {TextFrame(3, "TIT2", "Title"), TextFrame(3, "TPE1", "Artist"),
                                 TextFrame(3, "TALB", "Album"), TextFrame(3, "TRCK", "1"), TextFrame(3, "TCON", "13"),
                                 Frame(3, "TXXX", "not zlib", 0, 0x80, std::string(4, '\0'))});
    WriteMp3(FMusic / "broken.mp3", broken);
    // No ID3 text at all, an APE tag at the end; the length from the Xing header's file.
    Mp3Recipe ape = Frames48k(2500);
    ape.Header = Mp3Header::Xing;
    ape.After = ApeTag({{"Title", "Ape title"}, {"Artist", "Ape artist"}, {"Track", "2"}});
    WriteMp3(FMusic / "ape.mp3", ape);
    Addsong(FLibrary.Library(), FEngine, FMedia, "broken.mp3", FMusic.Folder());
    Addsong(FLibrary.Library(), FEngine, FMedia, "ape.mp3", FMusic.Folder());

    const auto songs = ReadSongs();
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs[0].Name, "Title");
    EXPECT_EQ(songs[1].Name, "Ape title");
    EXPECT_EQ(songs[1].Track, "2");
    EXPECT_EQ(songs[1].Length, 60);
    // The genre "13" is stored as "Pop". The APE tag has no genre, so its song adds the empty name
    // as row 2.
    EXPECT_EQ(ReadNames("Genre"), (std::vector<NameRow>{{1, "Pop"}, {2, ""}}));
    EXPECT_EQ(ReadNames("Artist"), (std::vector<NameRow>{{1, "Artist"}, {2, "Ape artist"}}));
}

// Track is the text put into the tag; StoredTrack and TrackType are what the column holds
// afterwards, when a text that is wholly a number has become an integer.
struct TrackAndLengthCase {
    const char* Name;
    const char* Track;
    int Frames;  // of 24 ms
    const char* StoredTrack;
    const char* TrackType;
    std::int64_t Length;  // whole seconds, truncated
};

// Test names and failures show the case's name, not its bytes.
void PrintTo(const TrackAndLengthCase& c, std::ostream* out) { *out << c.Name; }

// The frame counts lie close to whole seconds to tell truncation from rounding: rounded, 984 ms
// would give 1 and 59,976 ms would give 60.
constexpr TrackAndLengthCase kTrackAndLengthCases[] = {
    {"TrackOfTotal", "3/12", 41, "3/12", "text", 0},       // 984 ms
    {"WholeNumber", "7", 42, "7", "integer", 1},           // 1,008 ms
    {"EmptyTrack", "", 2499, "", "text", 59},              // 59,976 ms
    {"LeadingZero", "07", 2500, "7", "integer", 60},       // 60,000 ms; integer affinity drops the zero
    {"TrackWithWords", "side B", 2, "side B", "text", 0},  // 48 ms
};

// Takes WithParamInterface and not TestWithParam, which would bring in ::testing::Test a second
// time beside the one Import already has.
class TrackAndLength : public Import, public ::testing::WithParamInterface<TrackAndLengthCase> {};

TEST_P(TrackAndLength, TrackKeepsItsTextAndLengthIsWholeSeconds) {
    const auto& c = GetParam();
    AddSong("song.mp3", {"Album", "Artist", "Genre", c.Track, "Title"}, Frames48k(c.Frames));
    const auto songs = ReadSongs();
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(songs[0].Track, c.StoredTrack);
    EXPECT_EQ(songs[0].TrackType, c.TrackType);
    EXPECT_EQ(songs[0].Length, c.Length);
}

INSTANTIATE_TEST_SUITE_P(Songs, TrackAndLength, ::testing::ValuesIn(kTrackAndLengthCases),
                         [](const auto& item) { return std::string(item.param.Name); });

TEST_F(Import, FileWithoutAudioWritesNothing) {
    WriteFile(FMusic / "notes.mp3", "These are words, not audio.\n");
    // The error must name the full path, folder and file name joined, so that a user can tell
    // which song failed.
    EXPECT_THAT([&] { Addsong(FLibrary.Library(), FEngine, FMedia, "notes.mp3", FMusic.Folder()); },
                ThrowsMessage<EMediaLengthException>(HasSubstr(FMusic.Folder() + "notes.mp3")));
    EXPECT_TRUE(ReadSongs().empty());
    // Names live in their own tables, so an album row could be left behind even when no song was
    // stored.
    EXPECT_TRUE(ReadNames("Album").empty());
    // The same engine and media object are used again here, so the failed import must have left
    // both ready for another file.
    AddSong("next.mp3", {"Next", "", "", "", "Next"});
    EXPECT_EQ(ReadSongs().at(0).Name, "Next");
}

// After an import that fails once the engine is active, the engine is
// inactive again, so the next import reads its own file.
TEST_F(Import, FailedImportLeavesTheEngineInactive) {
    // The two files differ in all five texts, so anything left over from the first would show in
    // the row of the second.
    WriteSong(FMusic / "first.mp3", {"First album", "First", "Rock", "1", "First"}, Frames48k(10));
    WriteSong(FMusic / "second.mp3", {"Second album", "Second", "Pop", "2", "Second"}, Frames48k(10));
    {
        TempDir broken;  // a Database.db without its tables
        // SQLite opens an empty file as a database with no tables, so the import fails on a
        // missing table and not on a missing file.
        WriteFile(broken / "Database.db", "");
        EXPECT_THROW(Addsong(TLibraryLocation::AtPath(broken.Folder() + "Database.db"), FEngine, FMedia, "first.mp3",
                             FMusic.Folder()),
                     ESqliteException);
    }
    // Checked before the next import, which could otherwise hide an engine left active by closing
    // it itself.
    EXPECT_FALSE(FEngine.Active());
    Addsong(FLibrary.Library(), FEngine, FMedia, "second.mp3", FMusic.Folder());
    const auto songs = ReadSongs();
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(songs[0].Name, "Second");
    EXPECT_EQ(songs[0].FileName, "second.mp3");
    EXPECT_EQ(ReadNames("Artist"), (std::vector<NameRow>{{1, "Second"}}));
}

}  // namespace

namespace {

TEST_F(Import, SongRemovedDuringItsImportFailsAndStoresNothing) {
    WriteSong(FMusic / "gone.mp3", {"Album", "Artist", "Rock", "1", "Gone"}, Frames48k(10));
    // Takes the place of FMedia for this import. The length is read before the tag, so the length
    // still succeeds and the missing file is noticed only when the tag is read.
    TVanishingAfterLength vanishing(FMedia);
    // The expected text is compared as a whole, unlike the HasSubstr check above, so the quoted
    // path and the system's reason both have to match.
    EXPECT_THAT([&] { Addsong(FLibrary.Library(), FEngine, vanishing, "gone.mp3", FMusic.Folder()); },
                ThrowsMessage<EImportError>("Cannot read the tag of \"" + FMusic.Folder() +
                                            "gone.mp3\". No such file or directory"));
    EXPECT_TRUE(ReadSongs().empty());
    for (const char* table : {"Album", "Artist", "Genre"}) EXPECT_TRUE(ReadNames(table).empty()) << table;
    EXPECT_FALSE(FEngine.Active());
}

}  // namespace

}  // namespace orvanta
