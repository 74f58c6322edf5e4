#pragma once
// APEv2 tags, as some players and gain tools append to MP3 files: items of a
// key and a value, then a 32-byte footer, at the end of the file (before its
// ID3v1 record, when it has one). Only the text items that the library takes
// from a tag are read.
//
// A reader of its own rather than TagLib's APE classes: the layout is small,
// an MP3 file then needs no second tag library, the reader takes its bytes
// through the file the engine holds open, and it runs under the fuzz
// target's sanitizers like the rest of the engine.

#include <cstdint>
#include <optional>
#include <string>

namespace orvanta {

class TFileStream;

// The texts as the tag holds them (APEv2 texts are UTF-8), trimmed, each
// invalid part as "?"; empty where the tag has no text item of that key.
struct TApeTag {
    std::string Title{}, Artist{}, Album{}, Genre{}, Track{};
};

// The APE tag whose footer ends at End in File, or nothing when the 32 bytes
// before End are no APE footer or the tag would begin before Start. A damaged
// tag gives the items read before the damage.
std::optional<TApeTag> ReadApeTag(const TFileStream& File, std::int64_t Start, std::int64_t End);

}  // namespace orvanta
