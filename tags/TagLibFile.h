#pragma once
// One song file of a format other than MP3, opened through TagLib's class for
// its format: the tags in the order they are read, the tags a change goes
// into, the length, and saving. Only the other-format reader and writer
// include this header; TagLib stays out of the tag layer's interface.

#include <taglib/tag.h>
#include <taglib/tfile.h>
#include <taglib/tiostream.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tags/OtherFormats.h"

namespace orvanta {

class TTagLibFile {
public:
    // Opens Stream (which the object then owns) as Format; Valid() says
    // whether TagLib could read it so.
    TTagLibFile(std::unique_ptr<TagLib::IOStream> Stream, TOtherFormat Format);
    ~TTagLibFile();
    TTagLibFile(const TTagLibFile&) = delete;
    TTagLibFile& operator=(const TTagLibFile&) = delete;

    bool Valid() const;
    // The format's name in messages ("FLAC", "Ogg Vorbis", ...).
    const std::string& FormatName() const { return FFormatName; }

    // The tags the file holds, the one a reader trusts first at the front
    // (a WAV file's ID3v2 chunk before its RIFF INFO list, say).
    const std::vector<TagLib::Tag*>& ReadingOrder() const { return FReadingOrder; }
    // The tags a change is written into: every tag the file holds, so that
    // no reader meets an old text, or the format's own tag when it holds none.
    std::vector<TagLib::Tag*> WritingTargets();
    // Playing time in milliseconds, truncated: from the stream's count of
    // samples where the format keeps one; 0 when unknown.
    std::int64_t LengthMs();
    // An MP4 file with a video track (cover art is a tag item, no track).
    bool HoldsVideo();
    // Writes the tags back into the stream; false when TagLib could not.
    bool Save();

    // TagLib's class for the file; Ogg's three each have one.
    enum class TKind { Flac, OggVorbis, OggFlac, OggOpus, Mp4, Wav, Aiff, Wma, Monkeys, WavPack };

private:
    std::unique_ptr<TagLib::IOStream> FStream;  // declared first: outlives FFile
    std::unique_ptr<TagLib::File> FFile;
    TKind FKind;
    std::string FFormatName;
    std::vector<TagLib::Tag*> FReadingOrder;
};

}  // namespace orvanta
