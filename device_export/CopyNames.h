#pragma once
// The name of each song's copy on the player. An MP3 song's copy has the
// song's own file name. A song of another format is converted to MP3 on its
// way there, and its copy takes the file name with ".mp3" in place of its
// extension ("song.flac" -> "song.mp3"), unless another copy of the export
// takes that name as FAT compares names (an MP3 song "Song.mp3", or a second
// song to convert of the same stem): then the whole file name with ".mp3"
// added ("song.flac.mp3"), so that neither replaces the other.

#include <cstdint>
#include <string>
#include <vector>

namespace orvanta {

class TSqliteDatabase;

// Whether a song of FileName is converted on its way to the player: every
// format the library takes but MP3.
bool IsConvertedSong(const std::string& FileName);

class TCopyNames {
public:
    // Every song of the export, by its file name, before the first Name.
    void Add(const std::string& FileName);
    // The copy's name of the song file FileName, one of those added.
    std::string Name(const std::string& FileName);

private:
    void Sort();

    // Hashes of the folded names: the copies that keep their song's name,
    // and the ".mp3" names of the songs to convert (once for each song).
    std::vector<std::uint64_t> FKept;
    std::vector<std::uint64_t> FConverted;
    bool FSorted = false;
};

// The copy names of the songs that Database's statements see (the player's
// choice, when it shows only those).
TCopyNames CopyNamesOf(TSqliteDatabase& Database);

}  // namespace orvanta
