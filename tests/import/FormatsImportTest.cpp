// Songs of every format into the library: the folder scan by extension in any
// case, each format's texts and length in its row, a video left out, a
// damaged file failing by its name while the others go in, and tags saved
// into a FLAC file, its picture kept.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <taglib/flacfile.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/SystemText.h"
#include "database/sqlite3dll.h"
#include "import/FolderImport.h"
#include "import/ImportFixture.h"
#include "import/PathImport.h"
#include "import/SongEdit.h"
#include "import/SongImport.h"
#include "support/AudioFixtures.h"
#include "tags/OtherFormats.h"

namespace orvanta {

namespace fs = std::filesystem;

namespace {

using ::testing::HasSubstr;

// The texts of the library's songs by file name, names looked up.
struct TRowTexts {
    // The order of the fields matters: RowTexts and the expected rows fill them by position, in
    // the order of the query's columns.
    std::string FileName, Title, Artist, Album, Genre, Track;
    std::int64_t Length = 0;
    bool operator==(const TRowTexts&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TRowTexts; without it a failed comparison would not show the texts in this readable form.
void PrintTo(const TRowTexts& Row, std::ostream* Out) {
    *Out << Row.FileName << ": " << Row.Title << " | " << Row.Artist << " | " << Row.Album << " | " << Row.Genre
         << " | " << Row.Track << " | " << Row.Length;
}

// These are inner joins, so a song whose artist, album or genre id matches no name row disappears
// from the result, and a comparison of whole lists catches that. Sorting by FileName gives the
// order in which the tests build their expected rows.
std::vector<TRowTexts> RowTexts(const std::string& DatabasePath) {
    TSqliteDatabase database(DatabasePath);
    const auto rows = database.OpenQuery(
        "SELECT FileName, Songs.Name, Artist.Name, Album.Name, Genre.Name, Track, Length FROM Songs "
        "JOIN Artist ON Artist.id = Songs.Artist JOIN Album ON Album.id = Songs.Album "
        "JOIN Genre ON Genre.id = Songs.Genre ORDER BY FileName");
    std::vector<TRowTexts> texts;
    for (; !rows->AtEnd(); rows->NextRow())
        texts.push_back({rows->ColumnText(0), rows->ColumnText(1), rows->ColumnText(2), rows->ColumnText(3),
                         rows->ColumnText(4), rows->ColumnText(5), rows->ColumnInteger(6)});
    return texts;
}

// Codec and Options are handed to MakeTone; the container follows from the extension of FileName.
struct TFormatFile {
    const char* FileName;
    const char* Codec;
    std::vector<std::string> Options;
};

// One file of each format ffmpeg writes, extensions in mixed case.
const TFormatFile kFormatFiles[] = {
    {"a.flac", "flac", {}},
    {"b.OGG", "libvorbis", {}},
    {"c.oga", "flac", {}},
    {"d.Opus", "libopus", {}},
    {"e.m4a", "aac", {}},
    {"f.mp4", "alac", {}},
    {"g.wav", "pcm_s16le", {}},
    {"h.aif", "pcm_s16be", {"-write_id3v2", "1"}},
    {"i.AIFF", "pcm_s24be", {"-write_id3v2", "1"}},
    {"j.wma", "wmav2", {}},
    {"k.wv", "wavpack", {}},
};

class FormatsImport : public ImportTest {
protected:
    // The title is the file name without its extension, so every row can be told apart. The artist
    // goes in as UTF-8, where the first letter takes the two bytes C3 84. ASSERT_TRUE needs a
    // function returning void, and when it fails it leaves only Tone, not the test that called it.
    void Tone(const fs::path& Path, const TFormatFile& Format) {
        const std::string title = Path.stem().string();
        ASSERT_TRUE(MakeTone(
            Path,
            {Format.Codec,
             2.5,
             44100,
             2,
             1000,
             {{"title", title}, {"artist", "\xC3\x84rtist"}, {"album", "Tones"}, {"genre", "Jazz"}, {"track", "3/12"}},
             Format.Options}))
            << Path;
    }
};

// Eleven files from the table, one .ape and one .mp3 make the 13 expected. Their names begin with
// successive letters, so the expected rows are already in the order RowTexts returns.
TEST_F(FormatsImport, AFolderOfEveryFormatGoesInWithEachSongsTextsAndLength) {
    std::vector<TRowTexts> expected;
    for (const TFormatFile& format : kFormatFiles) {
        Tone(FMusic / format.FileName, format);
        // What was written and what is stored differ in three places: the UTF-8 artist becomes the
        // single Latin-1 byte C4, track "3/12" becomes "3", and 2.5 seconds become 2.
        expected.push_back(
            {format.FileName, fs::path(format.FileName).stem().string(), "\xC4rtist", "Tones", "Jazz", "3", 2});
    }
    // This file comes from MonkeysAudioFile and not from ffmpeg, with texts of its own that the
    // next line repeats.
    WriteFile(FMusic / "l.ape", MonkeysAudioFile());
    expected.push_back({"l.ape", "Ape T\xEFtle", "Ape Artist", "Ape Album", "Rock", "7", 2});
    // 125 frames of 24 ms are 3000 ms, hence the length 3 below.
    WriteSong(FMusic / "m.mp3", {"Album", "Artist", "Pop", "1", "MP3"}, Frames48k(125));
    expected.push_back({"m.mp3", "MP3", "Artist", "Album", "Pop", "1", 3});
    WriteFile(FMusic / "notes.txt", "not a song");
    WriteFile(FMusic / "cover.jpg", "\xFF\xD8\xFF");
    fs::create_directories(FMusic / "below");
    // Only the codec and options are taken from the table entry; the title "n" comes from the
    // path. The first scan stays on one level and must not import this song.
    Tone(FMusic / "below" / "n.flac", kFormatFiles[0]);

    const TFolderScanReport report = SelectFolderOK(FLibrary.Library(), FEngine, FMedia, FMusic.Folder(), {});
    EXPECT_EQ(report.Found, 13);
    EXPECT_EQ(report.Imported, 13);
    EXPECT_EQ(report.Skipped, 3);  // the text, the picture and the folder
    EXPECT_EQ(RowTexts(FLibrary.DatabasePath()), expected);

    // Skipping known songs keeps the 13 rows from being doubled, so the one import is the file in
    // the sub-folder.
    const TFolderScanReport tree = SelectFolderOK(FLibrary.Library(), FEngine, FMedia, FMusic.Folder(), {},
                                                  {.IncludeSubFolders = true, .SkipKnownSongs = true});
    EXPECT_EQ(tree.Imported, 1);  // the FLAC file below, the others known
    EXPECT_EQ(RowTexts(FLibrary.DatabasePath()).back().FileName, "n.flac");
}

// The five files found are divided without remainder: 1 imported, 1 left out as a video and 3
// failed.
TEST_F(FormatsImport, AVideoIsSkippedAndADamagedFileFailsByItsNameWhileTheOthersGoIn) {
    // The extension cannot decide here, since f.mp4 in the table above is a song. This file has a
    // picture stream beside its sound, and that makes it a video.
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "sine=frequency=1000:duration=0.5", "-f", "lavfi", "-i",
                           "testsrc=s=64x48:d=0.5", "-c:a", "aac", "-c:v", "mpeg4", (FMusic / "film.mp4").string()}));
    Tone(FMusic / "good.flac", kFormatFiles[0]);
    Tone(FMusic / "cut.flac", kFormatFiles[0]);
    const std::string whole = ReadFile(FMusic / "cut.flac");
    // Twenty bytes keep the FLAC marker and the start of the first block but not all of it: the
    // marker takes 4 bytes, the block's header 4 and its stream information 34, which makes 42.
    WriteFile(FMusic / "cut.flac", whole.substr(0, 20));  // the stream's header cut short
    WriteFile(FMusic / "noise.ogg", std::string(5000, 'x'));
    WriteFile(FMusic / "empty.wv", "");

    const TPathImportReport report = ImportPaths(FLibrary.Library(), FEngine, FMedia, {FMusic.Folder()});
    EXPECT_EQ(report.Found, 5);
    EXPECT_EQ(report.Imported, 1);
    // A file left out on purpose is listed in Left with its reason and not among the failures. The
    // size is asserted first because the next lines index the list.
    ASSERT_EQ(report.Left.size(), 1u);
    EXPECT_EQ(report.Left[0].Shown, "film.mp4");
    EXPECT_EQ(report.Left[0].Message, "video");
    ASSERT_EQ(report.Failures.size(), 3u);
    for (const TImportFailure& failure : report.Failures)
        EXPECT_THAT(failure.Message, HasSubstr(Quoted(failure.Path))) << failure.Message;
    // Searched by name, so the test does not depend on the order of the failures.
    const auto empty = std::find_if(report.Failures.begin(), report.Failures.end(),
                                    [](const TImportFailure& failure) { return failure.Shown == "empty.wv"; });
    ASSERT_NE(empty, report.Failures.end());
    EXPECT_THAT(empty->Message, HasSubstr("the file is empty"));
    EXPECT_EQ(ImportSummary(report), "Imported 1 song, 1 skipped (video), 3 failed.");
    const TJobReport failures = ImportFailureReport(report);
    EXPECT_EQ(failures.Summary, "3 of 5 files could not be imported.");
    // Skipped files are listed too, after the failures, but the summary's 3 does not count them.
    EXPECT_EQ(failures.Details.back(), "film.mp4 \u2014 skipped: video");
    ASSERT_EQ(RowTexts(FLibrary.DatabasePath()).size(), 1u);
    EXPECT_EQ(RowTexts(FLibrary.DatabasePath())[0].FileName, "good.flac");
}

TEST_F(FormatsImport, TagsSavedIntoAFlacFileKeepItsPictureAndTheRowTakesTheChangedFields) {
    const std::string cover = (FMusic / "cover.png").string();
    // A single frame of plain red gives a small real picture to embed in the song.
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "color=c=red:s=32x32:d=1", "-frames:v", "1", cover}));
    const std::string song = (FMusic / "song.flac").string();
    ASSERT_TRUE(MakeFlacWithPicture(song, cover, {{"title", "Old"}, {"artist", "Band"}, {"album", "Disc"}}));
    Addsong(FLibrary.Library(), FEngine, FMedia, "song.flac", FMusic.Folder());
    // Another tagger changes the artist: a field left alone keeps the row's text.
    TOtherFormatChanges retag;
    // Only the artist is set, so the file's other texts stay. From here the file says "Other Band"
    // while the row still says "Band".
    retag.Artist = "Other Band";
    WriteOtherFormat(song, TOtherFormat::Flac, retag);

    // Title and track are the only fields given, so only they may change in the file and in the
    // row. Failed[0] is evaluated only when the assertion fails, which is when the list has an
    // entry.
    const TSongEditReport report = SaveTags(FLibrary.Library(), FEngine, {song}, {.Title = "Пётр", .Track = "4/9"});
    ASSERT_TRUE(report.Failed.empty()) << report.Failed[0].Message;
    const TOtherFormatSong saved = ReadOtherFormat(song, TOtherFormat::Flac);
    // The file keeps the Cyrillic title, while the row below holds it in Latin-1 letters, with ё
    // as the byte EB.
    EXPECT_EQ(saved.Title, "Пётр");
    EXPECT_EQ(saved.Track, "4");
    EXPECT_EQ(saved.Album, "Disc");
    {
        // TagLib is asked directly here for the embedded picture; the block closes the file again
        // before the rows are checked.
        TagLib::FLAC::File file(song.c_str());
        ASSERT_TRUE(file.isValid());
        EXPECT_EQ(file.pictureList().size(), 1u);
    }
    const std::vector<TRowTexts> rows = RowTexts(FLibrary.DatabasePath());
    ASSERT_EQ(rows.size(), 1u);
    // The artist is still "Band", which shows that saving did not copy the whole tag into the row.
    // The genre is empty but must still have its row in Genre, or the join would drop the song.
    EXPECT_EQ(rows[0], (TRowTexts{"song.flac", "P\xEBtr", "Band", "Disc", "", "4", 1}));

    // A file TagLib cannot read as its format is refused untouched.
    WriteFile(FMusic / "broken.flac", "fLaC but no stream");
    const TSongEditReport refused =
        SaveTags(FLibrary.Library(), FEngine, {(FMusic / "broken.flac").string()}, {.Title = "X"});
    // The refusal arrives as an entry in Failed and not as an exception, and the file's bytes are
    // compared afterwards to show that nothing was written.
    ASSERT_EQ(refused.Failed.size(), 1u);
    EXPECT_THAT(refused.Failed[0].Message, HasSubstr("broken.flac"));
    EXPECT_EQ(ReadFile(FMusic / "broken.flac"), "fLaC but no stream");
}

}  // namespace

}  // namespace orvanta
