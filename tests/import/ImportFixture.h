#pragma once
// Songs on disk and rows in the library, for the import tests.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Mp3Maker.h"

// The five texts that an import reads from a tag.
struct SongTags {
    std::string Album;
    std::string Artist;
    std::string Genre;
    std::string Track;
    std::string Title;
};

// An MP3 file of Recipe's audio behind an ID3v2.3 tag with the five texts
// (frames with empty texts are left out; no tag at all when every text is empty).
void WriteSong(const std::filesystem::path& Path, const SongTags& Tags, Mp3Recipe Recipe = {});

// Audio of Frames frames at 48 kHz: 24 ms a frame, so 2500 frames are 60 s.
Mp3Recipe Frames48k(int Frames);

// One row of Songs as stored, Track with its storage class.
struct SongRow {
    std::int64_t Id = 0;
    std::int64_t Album = 0;
    std::int64_t Artist = 0;
    std::int64_t Genre = 0;
    std::string Track;
    std::string TrackType;  // "integer" or "text"
    std::int64_t Length = 0;
    std::string Name;
    std::string FileName;
    std::string Directory;
};

// The Songs rows of the library at LibraryDatabasePath(), by id.
std::vector<SongRow> ReadSongs();

// The id and name of every row of Table (Album, Artist or Genre), by id.
struct NameRow {
    std::int64_t Id = 0;
    std::string Name;
    bool operator==(const NameRow&) const = default;
};
std::vector<NameRow> ReadNames(const std::string& Table);
