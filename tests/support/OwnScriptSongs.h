#pragma once
// A small collection whose tags name their songs in Cyrillic, Greek,
// Japanese and Chinese beside Latin-1 ones, written as real MP3 files (ID3v2.4
// frames in UTF-8), and the Latin spellings the library keeps of them. Two
// artists, 王菲 and 王飛, are both "Wang Fei" on the player; 王菲 names two of
// their three songs.

#include <filesystem>
#include <string>
#include <vector>

namespace orvanta {

struct TOwnScriptSong {
    std::string File;
    // As the tag holds them (UTF-8).
    std::string Title, Artist, Album, Genre;
};

const std::vector<TOwnScriptSong>& OwnScriptSongs();

// Writes each song of OwnScriptSongs() into Folder.
void WriteOwnScriptSongs(const std::filesystem::path& Folder);

// One MP3 file of a few frames of silence behind a tag of the four texts.
void WriteUnicodeSong(const std::filesystem::path& Path, const std::string& Title, const std::string& Artist,
                      const std::string& Album, const std::string& Genre);

}  // namespace orvanta
