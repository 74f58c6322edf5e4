#pragma once
// One song converted to MP3: decoded, encoded, and written as a file that
// carries an ID3v2 tag with the library's texts, LAME's Info frame at the
// start of its audio, and its source's modification time.

#include <stop_token>
#include <string>

#include "convert/Mp3Quality.h"

namespace orvanta {

// The texts the copy's tag carries: 8-bit Latin-1 texts as the library keeps
// them. An empty text gives no frame.
struct TMp3Texts {
    std::string Title, Artist, Album, Genre, Track;
};

// Converts the song file Source into an MP3 file at Target (created, or
// emptied when it exists) at Quality. Stop is looked at between blocks of
// samples, a few milliseconds of work apart; a stop raises
// EConversionStopped. Every failure raises EConvertError naming Source.
// Target is removed whenever the copy is not made whole.
void ConvertToMp3(const std::string& Source, const TMp3Texts& Texts, const TMp3Quality& Quality,
                  const std::string& Target, const std::stop_token& Stop = {});

}  // namespace orvanta
