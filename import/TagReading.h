#pragma once
// How the program reads a song file for the library, whatever its format:
// an MP3 file (or one of an extension no other format has) through the ID3
// tag engine and the media service, every other format through TagLib
// (tags/OtherFormats.h). Both give the tag's own texts, in Unicode; the one
// step from those to the library's 8-bit texts is LibraryTags. The main
// window, the terminal's commands and the worker of a job over many songs
// all read songs here.

#include <cstdint>
#include <memory>
#include <string>

#include "database/SongTags.h"
#include "database/TagTexts.h"

namespace orvanta {

class TID3Engine;
class IMediaLength;

// A new engine that looks for a tag only at the start of a file and writes
// no ID3v1 record unless a save asks for one where the file has one.
std::unique_ptr<TID3Engine> ImportTagEngine();

// A song's five texts as its tag holds them, in UTF-8: every character
// kept, each invalid part of the tag's text as "?". Track is the tag's text
// for an MP3, the track's leading number for the other formats.
struct TSongTexts {
    std::string Title, Artist, Album, Genre, Track;
    bool operator==(const TSongTexts&) const = default;
};

// The texts as the library keeps them (Latin-1): every character of Latin-1
// as it is, the others in Latin letters (text/Transliteration.h), the song's
// texts taken together, so that a Japanese song reads the Japanese way.
TSongTags LibraryTags(const TSongTexts& Texts);

// What the library keeps of Texts beside Tags (their LibraryTags): each text
// that Latin-1 does not hold as it is, for the window to show.
TSongTagTexts OwnTagTexts(const TSongTexts& Texts, const TSongTags& Tags);

// The tag's own texts of the song the active Engine holds (the genre
// reference "(17)" as its name); a text that its ID3v2 tag lacks comes from
// the file's ID3v1 record, then from an APEv2 tag at the file's end (read
// only then). Empty texts when it is inactive.
TSongTexts SongTextsOf(const TID3Engine& Engine);

// The texts of the active Engine's song as the library keeps them:
// LibraryTags(SongTextsOf(Engine)).
TSongTags SongTagsOf(const TID3Engine& Engine);

// What a song file gives the library.
struct TSongRead {
    TSongTexts Texts;
    std::int64_t LengthMs = 0;  // 0 when the length was not asked for
    bool Video = false;         // an MP4 file with a video track: no song
};

// Reads the song file at Path: its length first when Media is given (the
// media service for an MP3, TagLib's count of samples for the others), then
// its texts. Engine is active on an MP3 only meanwhile. Raises EImportError
// when the file cannot be opened, EMediaLengthException (ENoMpegAudio) for
// an MP3 file without MPEG audio, EOtherFormatError for a file that TagLib
// cannot read as the format its extension names; each names the file.
TSongRead ReadSong(TID3Engine& Engine, IMediaLength* Media, const std::string& Path);

// The tag's own texts of the file at Path (ReadSong without the length).
TSongTexts ReadSongTexts(TID3Engine& Engine, const std::string& Path);

// The texts of the file at Path as the library keeps them.
TSongTags ReadSongTags(TID3Engine& Engine, const std::string& Path);

// The title of a song whose tag gives none, as a tag's own text (UTF-8): the
// name of its file (the last part of Path) without its extension, as it is
// where it is valid UTF-8, otherwise read as Latin-1, and trimmed as a tag's
// texts are. LibraryTags then makes it the library's text, as it makes a
// tag's.
std::string FileNameTitle(const std::string& Path);

// A song's texts with FileNameTitle where they have no title (after the
// ID3v1 record's and the APEv2 tag's, which SongTextsOf has taken), so that
// no song is a blank row in the window or on the player.
TSongTexts WithFileNameTitle(TSongTexts Texts, const std::string& Path);

}  // namespace orvanta
