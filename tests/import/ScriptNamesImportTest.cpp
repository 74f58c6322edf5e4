// Real names in many scripts through every way a tag's text reaches the
// library: MP3 frames in UTF-16 with a byte-order mark in either order and
// without one, in UTF-16BE and in UTF-8, and each format that TagLib reads.
// The expected texts were checked by reading them: what a reader of the
// script accepts as its Latin spelling. A text that is Latin-1 already stays
// byte for byte.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Utf8Text.h"
#include "database/sqlite3dll.h"
#include "import/ImportFixture.h"
#include "import/PathImport.h"
#include "support/AudioFixtures.h"
#include "support/Id3Fixtures.h"
#include "tags/OtherFormats.h"

namespace orvanta {

namespace fs = std::filesystem;

namespace {

// UTF-8 here, as the reader reads it; the library keeps Latin-1.
std::string Latin1(std::string_view Utf8) {
    const TLatin1FromUtf8 text = Latin1FromUtf8(Utf8);
    if (text.StopAt != std::string_view::npos) ADD_FAILURE() << "an expected text beyond Latin-1: " << Utf8;
    return text.Latin1;
}

struct TText {
    std::string_view Tag;      // as the tag holds it
    std::string_view Library;  // as the library should keep it
};

// One song: title, artist, album, genre. A song is read the Japanese way as
// a whole, when its title, artist or album holds kana.
struct TScriptSong {
    const char* FileStem;
    std::array<TText, 4> Texts;
};

const TScriptSong kSongs[] = {
    {"cyrillic",
     {{{"Пётр Ильич Чайковский", "Pëtr Il'ich Chaykovskiy"},
       {"Руслана - Дикі танці", "Ruslana - Dyki tantsi"},
       {"Μίκης Θεοδωράκης", "Míkis Theodhorákis"},
       {"עומר אדם", "'Wmr 'Dm"}}}},
    {"scripts",
     {{{"أم كلثوم", "Am Klthwm"},
       {"लता मंगेशकर", "Lata Mangeshakar"},
       {"아이유 - 좋은 날", "Aiyu - Joh-eun Nal"},
       {"ภาษาไทย", "Phasa Thiy"}}}},
    {"japanese",
     {{{"花束を君に", "Hanataba o Kimi ni"},
       {"宇多田ヒカル", "Utada Hikaru"},
       {"千と千尋の神隠し", "Sen to Chihiro no Kamigakushi"},
       {"J-Pop", "J-Pop"}}}},
    {"latin",
     {{{"周杰倫 - 稻香", "Zhou Jie Lun - Daoxiang"},
       {"Czesław Niemen - Łódź", "Czeslaw Niemen - Lódz"},
       {"Příliš žluťoučký kůň", "Prílis zlutoucký kun"},
       {"Tarkan - Şımarık", "Tarkan - Simarik"}}}},
    {"marks",
     {{{"Trịnh Công Sơn - Mỹ Tâm ở ầ", "Trinh Công Son - My Tâm o â"},
       {"„Eins“ “Two”…", "\"Eins\" \"Two\"..."},
       {"I 😀 you", "I ? you"},
       {"A – B — C", "A - B - C"}}}},
};

// The UTF-16 code units of a UTF-8 text.
std::u16string Utf16(std::string_view Utf8) {
    std::u16string units;
    for (std::size_t at = 0; at < Utf8.size();) {
        const TUtf8Character character = DecodeUtf8Character(Utf8, at);
        at += character.Length;
        const char32_t code = character.CodePoint;
        if (code < 0x10000) {
            units.push_back(static_cast<char16_t>(code));
        } else {
            units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
    }
    return units;
}

// How an MP3 frame holds the text.
struct TFrameEncoding {
    const char* Name;
    std::uint8_t Encoding;
    bool ByteOrderMark;
    bool BigEndian;
    // Without a mark, a text is read in the order under which more of its
    // characters are Latin-1 ones, then more are letters, then big-endian:
    // little-endian is read so only where spaces tell the order.
    bool SpacedNamesOnly = false;
};

const TFrameEncoding kFrameEncodings[] = {
    {"Utf16WithMarkLittleEndian", 1, true, false},
    {"Utf16WithMarkBigEndian", 1, true, true},
    {"Utf16WithoutMarkBigEndian", 1, false, true},
    {"Utf16WithoutMarkLittleEndian", 1, false, false, true},
    {"Utf16BE", 2, false, true},
    {"Utf8", 3, false, false},
};

std::string Payload(const TFrameEncoding& Frame, std::string_view Utf8) {
    std::string bytes(1, static_cast<char>(Frame.Encoding));
    if (Frame.Encoding == 3) return bytes + std::string(Utf8);
    if (Frame.ByteOrderMark) bytes += Frame.BigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : Utf16(Utf8)) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += Frame.BigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

bool Spaced(const TScriptSong& Song) {
    for (const TText& text : Song.Texts)
        if (text.Tag.find(' ') == std::string_view::npos) return false;
    return true;
}

class ScriptNamesImport : public ImportTest {
protected:
    // Imports the folder and checks each song's row against its names.
    void ImportAndCheck(const fs::path& Folder, const std::vector<std::pair<std::string, const TScriptSong*>>& Files) {
        const TPathImportReport report = ImportPaths(FLibrary.Library(), FEngine, FMedia, {Folder.string()});
        for (const TImportFailure& failure : report.Failures) ADD_FAILURE() << failure.Message;
        TSqliteDatabase database(FLibrary.DatabasePath());
        for (const auto& [file, song] : Files) {
            const auto row = database.OpenQuery(
                "SELECT Songs.Name, Artist.Name, Album.Name, Genre.Name FROM Songs "
                "JOIN Artist ON Artist.id = Songs.Artist JOIN Album ON Album.id = Songs.Album "
                "JOIN Genre ON Genre.id = Songs.Genre WHERE Directory = ? AND FileName = ?",
                {FolderDirectory(Folder.string()), file});
            ASSERT_FALSE(row->AtEnd()) << file;
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(row->ColumnText(i), Latin1(song->Texts[static_cast<std::size_t>(i)].Library))
                    << file << ": " << song->Texts[static_cast<std::size_t>(i)].Tag;
        }
    }
};

TEST_F(ScriptNamesImport, Mp3FramesInEveryUnicodeEncoding) {
    for (const TFrameEncoding& encoding : kFrameEncodings) {
        const fs::path folder = FMusic / encoding.Name;
        fs::create_directories(folder);
        std::vector<std::pair<std::string, const TScriptSong*>> files;
        for (const TScriptSong& song : kSongs) {
            if (encoding.SpacedNamesOnly && !Spaced(song)) continue;
            const int version = encoding.Encoding == 1 ? 3 : 4;
            std::vector<std::string> frames;
            const char* ids[] = {"TIT2", "TPE1", "TALB", "TCON"};
            for (std::size_t i = 0; i < 4; ++i)
                frames.push_back(Frame(version, ids[i], Payload(encoding, song.Texts[i].Tag)));
            Mp3Recipe recipe = Frames48k(10);
            recipe.Before = Id3v2Tag(version, frames);
            const std::string file = std::string(song.FileStem) + ".mp3";
            WriteMp3(folder / file, recipe);
            files.emplace_back(file, &song);
        }
        SCOPED_TRACE(encoding.Name);
        ImportAndCheck(folder, files);
    }
}

struct TTagLibFormat {
    const char* Extension;
    const char* Codec;
    std::vector<std::string> Options;
};

TEST_F(ScriptNamesImport, EveryFormatThatTagLibReads) {
    const TTagLibFormat formats[] = {
        {".flac", "flac", {}}, {".ogg", "libvorbis", {}}, {".opus", "libopus", {}},
        {".m4a", "aac", {}},   {".wav", "pcm_s16le", {}}, {".aiff", "pcm_s16be", {"-write_id3v2", "1"}},
        {".wma", "wmav2", {}}, {".wv", "wavpack", {}},
    };
    std::vector<std::pair<std::string, const TScriptSong*>> files;
    for (const TTagLibFormat& format : formats) {
        for (const TScriptSong& song : kSongs) {
            const std::string file = std::string(song.FileStem) + format.Extension;
            ASSERT_TRUE(MakeTone(FMusic / file, {format.Codec,
                                                 0.3,
                                                 44100,
                                                 1,
                                                 1000,
                                                 {{"title", std::string(song.Texts[0].Tag)},
                                                  {"artist", std::string(song.Texts[1].Tag)},
                                                  {"album", std::string(song.Texts[2].Tag)},
                                                  {"genre", std::string(song.Texts[3].Tag)}},
                                                 format.Options}))
                << file;
            files.emplace_back(file, &song);
        }
    }
    // Monkey's Audio, which ffmpeg cannot write: the names through TagLib's writer.
    for (const TScriptSong& song : kSongs) {
        const std::string file = std::string(song.FileStem) + ".ape";
        WriteFile(FMusic / file, MonkeysAudioFile());
        TOtherFormatChanges names;
        names.Title = song.Texts[0].Tag;
        names.Artist = song.Texts[1].Tag;
        names.Album = song.Texts[2].Tag;
        names.Genre = song.Texts[3].Tag;
        WriteOtherFormat((FMusic / file).string(), TOtherFormat::Monkeys, names);
        files.emplace_back(file, &song);
    }
    ImportAndCheck(FMusic.Path(), files);
}

TEST_F(ScriptNamesImport, ALatinOneTextStaysByteForByteInEveryEncoding) {
    const std::string latin1 =
        "Caf\xE9 Na\xEFve \xC6r\xF8 \xDF \xF1 \xBF\xBD \xAB\xBB a\xA0"
        "b";
    const std::string utf8 = Utf8FromLatin1(latin1);
    std::vector<std::string> payloads = {std::string(1, '\0') + latin1};
    for (const TFrameEncoding& encoding : kFrameEncodings) payloads.push_back(Payload(encoding, utf8));
    for (std::size_t i = 0; i < payloads.size(); ++i) {
        Mp3Recipe recipe = Frames48k(10);
        recipe.Before = Id3v2Tag(4, {Frame(4, "TIT2", payloads[i])});
        WriteMp3(FMusic / (std::to_string(i) + ".mp3"), recipe);
    }
    ImportPaths(FLibrary.Library(), FEngine, FMedia, {FMusic.Folder()});
    const auto songs = ReadSongs();
    ASSERT_EQ(songs.size(), payloads.size());
    for (const auto& song : songs) EXPECT_EQ(song.Name, latin1) << song.FileName;
}

}  // namespace

}  // namespace orvanta
