#pragma once
// The audio formats other than MP3 (FLAC, Ogg Vorbis and Ogg FLAC, Opus, MP4
// audio, WAV, AIFF, WMA, Monkey's Audio, WavPack): their tag texts and length
// read, and their tags written, through TagLib. MP3 keeps the ID3 engine.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/Exception.h"

#include "platform/FileDescriptor.h"

namespace orvanta {

// Raised when such a file cannot be read or written; the message names the
// file and says why.
class EOtherFormatError : public Exception {
public:
    using Exception::Exception;
};

enum class TOtherFormat {
    Flac,     // .flac
    Ogg,      // .ogg, .oga: Vorbis or FLAC in Ogg, told apart by the stream's first packet
    Opus,     // .opus
    Mp4,      // .m4a, .mp4: AAC or ALAC
    Wav,      // .wav
    Aiff,     // .aif, .aiff
    Wma,      // .wma
    Monkeys,  // .ape
    WavPack,  // .wv
};

// A file name's ending (in lower case) and the format it names.
struct TOtherFormatExtension {
    std::string_view Ending;
    TOtherFormat Format;
};

// Every ending of the formats here, a format's endings side by side, the
// formats in the order of TOtherFormat.
std::span<const TOtherFormatExtension> OtherFormatExtensions();

// The format the file name's extension names, in any letter case; nothing for
// MP3 and for extensions of no format here.
std::optional<TOtherFormat> OtherFormatOf(std::string_view FileName);

// What the library takes from a song file. Texts are UTF-8 as the tag holds
// them; Track is the decimal text of the track number's leading number ("3"
// for "3/12"), empty when there is none.
struct TOtherFormatSong {
    std::string Title, Artist, Album, Genre, Track;
    std::int64_t LengthMs = 0;  // truncated, from the stream's sample count where it has one
    bool Video = false;         // an MP4 with a video track (cover art is no track): not a song
};

// Reads the file FileName of format Format. Raises EOtherFormatError when
// it cannot be opened or TagLib cannot read it as that format.
TOtherFormatSong ReadOtherFormat(const std::string& FileName, TOtherFormat Format);

// The fields to change; a field left empty (nullopt) stays as the file has it.
// Texts are UTF-8; an empty text removes the field; Track takes its leading
// number, and one without a number removes it.
struct TOtherFormatChanges {
    std::optional<std::string> Title, Artist, Album, Genre, Track;
    bool Empty() const { return !Title && !Artist && !Album && !Genre && !Track; }
};

// Writes the changes into the tags of FileName, every other field and picture
// kept. The new file is built in a temporary file beside the song and takes
// its place in one step once it is on the medium, so that the song is either
// the old file or the whole new one. A file TagLib cannot open as Format is
// refused before anything is written. Returns the new file open and locked
// (nothing when there was no change), so that the caller may hold the lock
// until the song's row follows the file. Raises EOtherFormatError.
TFileDescriptor WriteOtherFormat(const std::string& FileName, TOtherFormat Format, const TOtherFormatChanges& Changes);

}  // namespace orvanta
