#pragma once
// What may follow the audio at the end of a song file: its ID3v1 record (the
// last 128 bytes) and, before it or at the very end, an APEv2 tag.

#include <optional>

#include "tags/ApeTag.h"
#include "tags/ID3V1Record.h"

namespace orvanta {

struct TTrailingTags {
    std::optional<TID3V1Record> ID3V1;
    std::optional<TApeTag> Ape;
};

}  // namespace orvanta
