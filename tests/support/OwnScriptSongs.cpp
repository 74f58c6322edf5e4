/*
 * Holds a fixed list of songs and writes each as a short silent MP3 behind a UTF-8 tag.
 * WriteOwnScriptSongs walks the list and hands each entry to WriteUnicodeSong, which can also be
 * used alone for other texts.
 */
#include "support/OwnScriptSongs.h"

#include "support/Id3Fixtures.h"
#include "support/Mp3Maker.h"

namespace orvanta {

const std::vector<TOwnScriptSong>& OwnScriptSongs() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<TOwnScriptSong> songs = {
        {"peter.mp3", "Петя и волк", "Пётр Ильич Чайковский", "Балеты", "Classical"},
        {"kalimera.mp3", "Καλημέρα", "Μίκης Θεοδωράκης", "Ζορμπάς", "Λαϊκό"},
        {"hanataba.mp3", "花束を君に", "宇多田ヒカル", "Fantôme", "J-Pop"},
        {"hongdou.mp3", "红豆", "王菲", "唱游", "Pop"},
        {"chuanqi.mp3", "传奇", "王菲", "唱游", "Pop"},
        {"rain.mp3", "Rain", "王飛", "Other", "Pop"},
        {"waterloo.mp3", "Waterloo", "Zappa", "Café", "Pop"},
    };
    return songs;
}

void WriteUnicodeSong(const std::filesystem::path& Path, const std::string& Title, const std::string& Artist,
                      const std::string& Album, const std::string& Genre) {
    Mp3Recipe recipe;
    // At 48000 Hz a frame lasts 24 ms, so ten make 240 ms; with the default 128 kbit/s each is
    // exactly 384 bytes, with no padding.
    recipe.SampleRate = 48000;
    recipe.Frames = 10;
    recipe.Before = Id3v2Tag(4, {Frame(4, "TIT2", Utf8Payload(Title)), Frame(4, "TPE1", Utf8Payload(Artist)),
                                 Frame(4, "TALB", Utf8Payload(Album)), Frame(4, "TCON", Utf8Payload(Genre))});
    WriteMp3(Path, recipe);
}

void WriteOwnScriptSongs(const std::filesystem::path& Folder) {
    // Missing parent folders are made too, and an existing folder is no error.
    std::filesystem::create_directories(Folder);
    for (const TOwnScriptSong& song : OwnScriptSongs())
        WriteUnicodeSong(Folder / song.File, song.Title, song.Artist, song.Album, song.Genre);
}

}  // namespace orvanta
