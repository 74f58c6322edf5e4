// tags: the header, every frame and the six texts, as the engine reads tags of
// each version, an ID3v1 record and an APE tag, printed as UTF-8; the frames
// left unread.

#include <gtest/gtest.h>

#include "support/ApeFixtures.h"
#include "support/CliProcess.h"
#include "support/Id3Fixtures.h"
#include "support/Mp3Maker.h"

namespace orvanta {

namespace {

// One run of tags on a made MP3. The byte fields are std::string because tag bytes may include
// NUL; an empty one puts nothing on that side of the audio. Output is the full text expected on
// standard output, not a fragment. Name becomes part of the test's name, so it must be unique and
// hold just letters, digits or underscores.
struct TagsCase {
    const char* Name;
    std::string Before;  // the bytes in front of the audio
    std::string After;   // the bytes behind it
    std::string Output;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TagsCase; without it a failed case would be shown as a dump of the struct's bytes.
void PrintTo(const TagsCase& tags, std::ostream* out) { *out << tags.Name; }

// Spreads the low 28 bits of value over four bytes of seven bits, highest first, with the top bit
// of each byte clear; higher bits are dropped. 20 gives 00 00 00 14, and 200 gives 00 00 01 48 (1
// * 128 + 72). The cases hand it to Frame with flag byte 0x09, as the unpacked length stated for
// compressed data.
std::string SyncSafe(std::uint32_t value) {
    return {static_cast<char>((value >> 21) & 0x7F), static_cast<char>((value >> 14) & 0x7F),
            static_cast<char>((value >> 7) & 0x7F), static_cast<char>(value & 0x7F)};
}

// A text payload in UTF-16 with its byte-order mark, little-endian.
std::string Utf16Text(std::u16string_view Text) {
    // 0x01 is the ID3v2 encoding byte for UTF-16 with a byte-order mark, and FF FE is the mark
    // itself. All three count in the frame's size: the 21 units of the Cyrillic title give 3 + 2 *
    // 21 = 45, as the first case expects.
    std::string bytes = "\x01\xFF\xFE";
    for (const char16_t unit : Text) {
        // Low byte first, to agree with the mark: U+041F goes out as 1F 04. A character that needs
        // a surrogate pair arrives as two units and takes no extra step.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// The expected sizes follow from the bytes, so a changed text changes them too. The header's size
// leaves out its own ten bytes but counts frame headers and padding: Version3 has 7 * 10 for
// headers, 53 for payloads and 16 of padding, 139 in all. Version 2.2 frame headers take six
// bytes: 3 * 6 + 13 = 31. A compressed frame that can be unpacked shows its unpacked size: TPE1 in
// Version4 prints 6, the encoding byte and "Zappa", while the header's 61 counts the packed data.
const TagsCase kTagsCases[] = {
    // Texts beyond Latin-1: the library's Latin letters, then the tag's own.
    {"TextsBeyondLatinOne",
     Id3v2Tag(4,
              {Frame(4, "TIT2", Utf16Text(u"Пётр Ильич Чайковский")), Frame(4, "TPE1", Utf8Payload("宇多田ヒカル"))}),
     "",
     "Header: version 2.4.0, flags 0x00, size 84\n"
     "Frame: TIT2, flags 0x00 0x00, size 45, name Title, text Пётр Ильич Чайковский\n"
     "Frame: TPE1, flags 0x00 0x00, size 19, name Lead performer(s)/Soloist(s), text 宇多田ヒカル\n"
     "Title: P\xC3\xABtr Il'ich Chaykovskiy\nTitle (tag): Пётр Ильич Чайковский\n"
     "Artist: Utada Hikaru\nArtist (tag): 宇多田ヒカル\nAlbum:\nGenre:\nTrack:\nYear:\n"},
    {"Version3",
     Id3v2Tag(3,
              {TextFrame(3, "TIT2", "Caf\xE9 au lait"), TextFrame(3, "TPE1", "Abba"), TextFrame(3, "TALB", "Gold"),
               TextFrame(3, "TCON", "(17)"), TextFrame(3, "TRCK", "3/12"), TextFrame(3, "TYER", "1979"),
               Frame(3, "APIC", std::string("\0image/png\0\3\0PNG", 15))},
              16),
     "",
     "Header: version 2.3.0, flags 0x00, size 139\n"
     "Frame: TIT2, flags 0x00 0x00, size 13, name Title, text Caf\xC3\xA9 au lait\n"
     "Frame: TPE1, flags 0x00 0x00, size 5, name Lead performer(s)/Soloist(s), text Abba\n"
     "Frame: TALB, flags 0x00 0x00, size 5, name Album, text Gold\n"
     "Frame: TCON, flags 0x00 0x00, size 5, name Content type, text (17)\n"
     "Frame: TRCK, flags 0x00 0x00, size 5, name Track number/Position in set, text 3/12\n"
     "Frame: TYER, flags 0x00 0x00, size 5, name Year, text 1979\n"
     "Frame: APIC, flags 0x00 0x00, size 15, name APIC\n"
     "Title: Caf\xC3\xA9 au lait\nArtist: Abba\nAlbum: Gold\nGenre: Rock\nTrack: 3/12\nYear: 1979\n"},
    {"Version4",
     Id3v2Tag(
         4,
         {Frame(4, "TIT2", Latin1Payload("Peaches"), 0x40),
          Frame(4, "TPE1", ZlibCompress(Latin1Payload("Zappa")), 0, 0x09, SyncSafe(6)), TextFrame(4, "TCON", "Jazz")},
         0, 0x10),
     "",
     "Header: version 2.4.0, flags 0x10 (FooterPresent), size 61\n"
     "Frame: TIT2, flags 0x40 0x00 (TagAlterDiscardable), size 8, name Title, text Peaches\n"
     "Frame: TPE1, flags 0x00 0x09 (Compress DataLengthIndicator), size 6, name Lead performer(s)/Soloist(s), "
     "text Zappa\n"
     "Frame: TCON, flags 0x00 0x00, size 5, name Content type, text Jazz\n"
     "Title: Peaches\nArtist: Zappa\nAlbum:\nGenre: Jazz\nTrack:\nYear:\n"},
    {"Version2", Id3v2Tag(2, {TextFrame(2, "TT2", "Old"), TextFrame(2, "TP1", "Band"), TextFrame(2, "TCO", "(0)")}), "",
     "Header: version 2.2.0, flags 0x00, size 31\n"
     "Frame: TIT2, flags 0x00 0x00, size 4, name Title, text Old\n"
     "Frame: TPE1, flags 0x00 0x00, size 5, name Lead performer(s)/Soloist(s), text Band\n"
     "Frame: TCON, flags 0x00 0x00, size 4, name Content type, text (0)\n"
     "Title: Old\nArtist: Band\nAlbum:\nGenre: Blues\nTrack:\nYear:\n"},
    {"Version1Only", "",
     Id3v1Record({.Title = "Song",
                  .Artist = "Band",
                  .Album = "Disc",
                  .Year = "2001",
                  .Comment = "hi",
                  .Track = 7,
                  .Genre = 17}),
     "Header: none\n"
     "Frame: TALB, flags 0x00 0x00, size 5, name Album, text Disc\n"
     "Frame: TPE1, flags 0x00 0x00, size 5, name Lead performer(s)/Soloist(s), text Band\n"
     "Frame: TIT2, flags 0x00 0x00, size 5, name Title, text Song\n"
     "Frame: TYER, flags 0x00 0x00, size 5, name Year, text 2001\n"
     "Frame: COMM, flags 0x00 0x00, size 12, name Comments\n"
     "Frame: TRCK, flags 0x00 0x00, size 2, name Track number/Position in set, text 7\n"
     "Frame: TCON, flags 0x00 0x00, size 5, name Content type, text (17)\n"
     "Title: Song\nArtist: Band\nAlbum: Disc\nGenre: Rock\nTrack: 7\nYear: 2001\n"},
    // A frame that cannot be unpacked is left out and listed after the texts.
    {"UnreadableFrame",
     Id3v2Tag(4, {TextFrame(4, "TIT2", "Title"), Frame(4, "TXXX", "not zlib", 0, 0x09, SyncSafe(20))}), "",
     "Header: version 2.4.0, flags 0x00, size 38\n"
     "Frame: TIT2, flags 0x00 0x00, size 6, name Title, text Title\n"
     "Frame: TXXX, flags 0x00 0x09 (Compress DataLengthIndicator), size 8, name User defined text information "
     "frame\n"
     "Title: Title\nArtist:\nAlbum:\nGenre:\nTrack:\nYear:\n"
     "Skipped frame TXXX: its compressed data cannot be unpacked (incorrect header check)\n"},
    // The texts as the library stores them: the genre number named, the APE
    // tag's texts where the ID3 tag has none.
    {"GenreNumberAndApeTag", Id3v2Tag(3, {TextFrame(3, "TCON", "13")}),
     ApeTag({{"Title", "Ape title"}, {"Artist", "Ape band"}}),
     "Header: version 2.3.0, flags 0x00, size 13\n"
     "Frame: TCON, flags 0x00 0x00, size 3, name Content type, text 13\n"
     "Title: Ape title\nArtist: Ape band\nAlbum:\nGenre: Pop\nTrack:\nYear:\n"},
    {"NoTag", "", "",
     "Header: none\n"
     "Title:\nArtist:\nAlbum:\nGenre:\nTrack:\nYear:\n"},
};

class CliTags : public ::testing::TestWithParam<TagsCase> {};

// The song is not added to the library first, so what is printed has to come from the file alone.
TEST_P(CliTags, PrintsWhatTheEngineReads) {
    TCliSandbox sandbox;
    Mp3Recipe audio;
    audio.Before = GetParam().Before;
    audio.After = GetParam().After;
    WriteMp3(sandbox.Dir() / "song.mp3", audio);
    // Read after the song is written and before the command runs, so that the last check can show
    // that tags leaves every byte as it was.
    const std::string before = ReadFile(sandbox.Dir() / "song.mp3");

    const TCliResult result = sandbox.Run({"tags", "song.mp3"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, GetParam().Output);
    // A skipped frame is reported on standard output and is no failure: UnreadableFrame must also
    // end with exit code 0 and an empty error stream.
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(ReadFile(sandbox.Dir() / "song.mp3"), before) << "the file was changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, CliTags, ::testing::ValuesIn(kTagsCases),
                         [](const ::testing::TestParamInfo<TagsCase>& test) { return std::string(test.param.Name); });

TEST(CliTagsErrors, FileThatCannotBeOpenedFailsNamingIt) {
    TCliSandbox sandbox;
    // A folder with a song's name exists but is no readable file, so the loop covers a second way
    // to fail beside a missing path.
    sandbox.Folder("folder.mp3");
    for (const char* file : {"missing.mp3", "folder.mp3"}) {
        SCOPED_TRACE(file);
        const TCliResult result = sandbox.Run({"tags", file});
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.Out, "");
        // rfind with position 0 matches at the start only. The system's reason comes after the
        // full stop and differs between the two files, so it is not compared.
        EXPECT_EQ(result.Err.rfind(std::string("Cannot open file \"") + file + "\". ", 0), 0u) << result.Err;
    }
}

TEST(CliTagsErrors, FileThatIsNotAudioHasNoTag) {
    // The engine reads any file; only the import's length needs audio.
    TCliSandbox sandbox;
    WriteFile(sandbox.Dir() / "notes.txt", "plain text\n");
    const TCliResult result = sandbox.Run({"tags", "notes.txt"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out.rfind("Header: none\nTitle:\n", 0), 0u) << result.Out;
}

}  // namespace

}  // namespace orvanta
