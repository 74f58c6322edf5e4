// Writing the tags of the formats other than MP3: the changed fields only,
// every other field and picture kept, through a new file that takes the
// song's place; a file TagLib cannot open is refused untouched.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <taglib/flacfile.h>
#include <taglib/xiphcomment.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/AudioFixtures.h"
#include "support/Raises.h"
#include "support/TempDir.h"
#include "tags/OtherFormats.h"
#include "tags/TagFiles.h"

namespace orvanta {

namespace {

using ::testing::HasSubstr;

// Written into the songs before the change. Artist and album must come back as they stand here;
// title, genre and track get different values, so a write that did nothing would fail.
const std::vector<std::pair<std::string, std::string>> OldTags = {
    {"title", "Old Title"}, {"artist", "Old Artist"}, {"album", "Old Album"}, {"genre", "Pop"}, {"track", "2"}};

// A file rewritten in place keeps its inode, while a new file renamed over the path brings
// another, which is how the test tells the two apart. Gives 0 when stat fails.
ino_t InodeOf(const std::filesystem::path& Path) {
    struct stat info {};
    return ::stat(Path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Name becomes the last part of the test's name, so it must be unique among the rows and hold only
// letters, digits or underscores.
struct TWriteCase {
    const char* Name;
    const char* FileName;
    TOtherFormat Format;
    const char* Codec;
    std::vector<std::string> Options;
};

// Ogg stands twice because the container can hold either FLAC or Vorbis. ffmpeg writes an ID3v2
// tag into AIFF only when asked, so without that option the old fields would not all be there to
// keep.
const TWriteCase WriteCases[] = {
    {"Flac", "song.flac", TOtherFormat::Flac, "flac", {}},
    {"OggFlac", "song.oga", TOtherFormat::Ogg, "flac", {}},
    {"OggVorbis", "song.ogg", TOtherFormat::Ogg, "libvorbis", {}},
    {"Opus", "song.opus", TOtherFormat::Opus, "libopus", {}},
    {"Aac", "song.m4a", TOtherFormat::Mp4, "aac", {}},
    {"Wav", "song.wav", TOtherFormat::Wav, "pcm_s16le", {}},
    {"Aiff", "song.aif", TOtherFormat::Aiff, "pcm_s16be", {"-write_id3v2", "1"}},
    {"Wma", "song.wma", TOtherFormat::Wma, "wmav2", {}},
    {"WavPack", "song.wv", TOtherFormat::WavPack, "wavpack", {}},
};

class OtherFormatWrite : public ::testing::TestWithParam<TWriteCase> {};

TEST_P(OtherFormatWrite, ChangesTheFieldsGivenAndKeepsTheOthers) {
    const TWriteCase& format = GetParam();
    TempDir dir;
    const auto path = dir / format.FileName;
    ASSERT_TRUE(MakeTone(path, {format.Codec, 1.0, 44100, 2, 1000, OldTags, format.Options}));
    // Read back rather than taken as 1000, since a codec may round or pad the second of sound it
    // was given.
    const std::int64_t length = ReadOtherFormat(path.string(), format.Format).LengthMs;
    const ino_t before = InodeOf(path);

    // A field left unset here, such as Artist, keeps its value in the file. The note sign lies
    // outside Latin-1, so a tag stored in that encoding could not give the title back.
    TOtherFormatChanges changes;
    changes.Title = "Nöw Title ♫";
    changes.Genre = "Jazz";
    changes.Track = "7/9";
    WriteOtherFormat(path.string(), format.Format, changes);

    const TOtherFormatSong song = ReadOtherFormat(path.string(), format.Format);
    EXPECT_EQ(song.Title, "Nöw Title ♫");
    EXPECT_EQ(song.Artist, "Old Artist");
    EXPECT_EQ(song.Album, "Old Album");
    EXPECT_EQ(song.Genre, "Jazz");
    // The number is read without the total: "7/9" was written, "7" comes back.
    EXPECT_EQ(song.Track, "7");
    EXPECT_EQ(song.LengthMs, length);
    // A new file took the song's place; nothing else is left in its folder.
    EXPECT_NE(InodeOf(path), before);
    EXPECT_EQ(EntryNames(dir.Path()), std::set<std::string>{format.FileName});

    // An empty string removes a field, unlike one left unset. This write starts from the file the
    // first one produced, so the new title has to survive it.
    TOtherFormatChanges removal;
    removal.Artist = "";
    removal.Track = "";
    WriteOtherFormat(path.string(), format.Format, removal);
    const TOtherFormatSong removed = ReadOtherFormat(path.string(), format.Format);
    EXPECT_EQ(removed.Artist, "");
    EXPECT_EQ(removed.Track, "");
    EXPECT_EQ(removed.Title, "Nöw Title ♫");
}

INSTANTIATE_TEST_SUITE_P(Formats, OtherFormatWrite, ::testing::ValuesIn(WriteCases),
                         [](const auto& test) { return std::string(test.param.Name); });

// TagLib clears the flag that marks the Ogg FLAC comment as the last metadata
// block; without it set again, no reader finds the audio.
TEST(OtherFormatWrite, OggFlacStaysReadableByOtherReaders) {
    TempDir dir;
    const auto path = dir / "song.oga";
    ASSERT_TRUE(MakeTone(path, {"flac", 1.0, 44100, 2, 1000, OldTags, {}}));
    TOtherFormatChanges changes;
    changes.Title = std::string(300, 'T');  // more than the comment held: its pages are written anew
    WriteOtherFormat(path.string(), TOtherFormat::Ogg, changes);
    EXPECT_EQ(ReadOtherFormat(path.string(), TOtherFormat::Ogg).Title, std::string(300, 'T'));
    std::string errors;
    EXPECT_TRUE(RunFfmpeg({"-i", path.string(), "-f", "null", "-"}, &errors));
    EXPECT_EQ(errors, "");  // a wrong page check sum is reported, not fatal
}

// ffmpeg has no encoder for Monkey's Audio, so the song comes from a fixture built in memory. Its
// title, track and length of 2000 ms are the fixture's own; only the album is written.
TEST(OtherFormatWrite, MonkeysAudioMadeByteByByte) {
    TempDir dir;
    const auto path = dir / "song.ape";
    WriteFile(path, MonkeysAudioFile());
    TOtherFormatChanges changes;
    changes.Album = "Nëw Album";
    WriteOtherFormat(path.string(), TOtherFormat::Monkeys, changes);
    const TOtherFormatSong song = ReadOtherFormat(path.string(), TOtherFormat::Monkeys);
    EXPECT_EQ(song.Album, "Nëw Album");
    EXPECT_EQ(song.Title, "Ape Tïtle");
    EXPECT_EQ(song.Track, "7");
    EXPECT_EQ(song.LengthMs, 2000);
}

TEST(OtherFormatWrite, FlacKeepsItsPictureAndItsOtherFields) {
    TempDir dir;
    const std::string cover = (dir / "cover.png").string();
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "color=c=blue:s=40x30:d=1", "-frames:v", "1", cover}));
    const auto path = dir / "song.flac";
    ASSERT_TRUE(MakeFlacWithPicture(
        path, cover,
        {{"title", "Old Title"}, {"artist", "Old Artist"}, {"date", "1999"}, {"comment", "Kept comment"}}));
    // Opens the file anew at each call, so it sees what is on disk. The size is passed along
    // because picture data may contain zero bytes. No picture gives an empty string.
    const auto picture_of = [&] {
        TagLib::FLAC::File file(path.c_str());
        const auto pictures = file.pictureList();
        return pictures.isEmpty() ? std::string()
                                  : std::string(pictures.front()->data().data(), pictures.front()->data().size());
    };
    const std::string picture = picture_of();
    // Without this check a song made without a picture would pass below, empty matching empty.
    ASSERT_FALSE(picture.empty());
    std::filesystem::remove(cover);
    // Several values of one field are joined with "|", so the loss of one of them shows up too.
    const auto fields_of = [&] {
        TagLib::FLAC::File file(path.c_str());
        std::map<std::string, std::string> fields;
        for (const auto& [name, values] : file.xiphComment()->fieldListMap())
            fields[name.to8Bit(true)] = values.toString("|").to8Bit(true);
        return fields;
    };
    // Starting from what the file holds takes in fields the encoder added by itself. Title is then
    // replaced and Album added; comparing whole maps finds any other field lost, altered or added.
    std::map<std::string, std::string> expected = fields_of();
    ASSERT_EQ(expected.count("DATE"), 1u);
    ASSERT_EQ(expected.count("DESCRIPTION"), 1u);  // ffmpeg's name of the comment

    TOtherFormatChanges changes;
    changes.Title = "New Title";
    changes.Album = "New Album";
    WriteOtherFormat(path.string(), TOtherFormat::Flac, changes);

    EXPECT_EQ(picture_of(), picture);
    expected["TITLE"] = "New Title";
    expected["ALBUM"] = "New Album";
    EXPECT_EQ(fields_of(), expected);
}

TEST(OtherFormatWrite, RefusesAFileTagLibCannotOpenAndLeavesIt) {
    TempDir dir;
    const auto path = dir / "song.flac";
    ASSERT_TRUE(MakeTone(dir / "song.ogg", {"libvorbis", 0.5, 44100, 2, 1000, OldTags, {}}));
    std::filesystem::rename(dir / "song.ogg", path);  // a Vorbis file under a FLAC name
    const std::string bytes = ReadFile(path);

    TOtherFormatChanges changes;
    changes.Title = "New";
    const auto error = Raised<EOtherFormatError>([&] { WriteOtherFormat(path.string(), TOtherFormat::Flac, changes); });
    ASSERT_TRUE(error);
    EXPECT_THAT(error->what(), HasSubstr("Cannot write the tags of \"" + path.string() + "\". "));
    EXPECT_THAT(error->what(), HasSubstr("cannot be read as FLAC"));
    // Compared inside EXPECT_TRUE so that a failure does not print the binary content of both.
    EXPECT_TRUE(ReadFile(path) == bytes);
    EXPECT_EQ(EntryNames(dir.Path()), std::set<std::string>{"song.flac"});
}

// Replacing a file by rename needs write permission on the folder only, so the system would let
// this user swap in a new song. The write has to respect the file's own permission bits and fail
// instead.
TEST(OtherFormatWrite, RefusesAFileItsUserMayNotWriteInAFolderTheyMay) {
    TempDir dir;
    const auto path = dir / "song.flac";
    ASSERT_TRUE(MakeTone(path, {"flac", 0.5, 44100, 2, 1000, OldTags, {}}));
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    const std::string bytes = ReadFile(path);
    // Permission bits do not stop root, so the write runs as an ordinary user. Its outcome comes
    // back as text: the error's message, or "written" when nothing was thrown.
    const std::string result = RunUnprivileged([&] {
        TOtherFormatChanges changes;
        changes.Title = "New";
        try {
            WriteOtherFormat(path.string(), TOtherFormat::Flac, changes);
        } catch (const EOtherFormatError& error) {
            return std::string(error.what());
        }
        return std::string("written");
    });
    EXPECT_EQ(result, "Cannot write the tags of \"" + path.string() + "\". Permission denied");
    EXPECT_TRUE(ReadFile(path) == bytes);
}

// Renaming a new file over the link's own path would leave a plain file there and the song in the
// music folder unchanged. The new file has to replace the target, with nothing extra left beside
// it.
TEST(OtherFormatWrite, ASongThatIsALinkStaysALink) {
    TempDir dir;
    std::filesystem::create_directory(dir / "music");
    const auto song = dir / "music" / "song.flac";
    ASSERT_TRUE(MakeTone(song, {"flac", 0.5, 44100, 2, 1000, OldTags, {}}));
    const auto link = dir / "link.flac";
    std::filesystem::create_symlink(song, link);

    TOtherFormatChanges changes;
    changes.Artist = "Through The Link";
    WriteOtherFormat(link.string(), TOtherFormat::Flac, changes);

    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadOtherFormat(song.string(), TOtherFormat::Flac).Artist, "Through The Link");
    EXPECT_EQ(EntryNames(dir / "music"), std::set<std::string>{"song.flac"});
}

}  // namespace

}  // namespace orvanta
