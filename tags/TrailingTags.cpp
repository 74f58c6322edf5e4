// The tags at the end of the file the engine holds open, read on demand: the
// texts an ID3v2 tag lacks may be found there.

#include "tags/TrailingTags.h"

#include "common/Id3Layout.h"
#include "platform/FileStream.h"
#include "tags/ID3Engine.h"

namespace orvanta {

TTrailingTags TID3Engine::ReadTrailingTags() const {
    TTrailingTags tags;
    if (!Active()) return tags;
    try {
        // Neither lies inside the ID3v2 tag at the start.
        const std::int64_t start = TagEnd();
        std::int64_t end = FFile->Size();
        const auto record_size = static_cast<std::int64_t>(id3::RecordSize);
        std::uint8_t record[id3::RecordSize];
        if (end - start >= record_size && FFile->ReadAt(end - record_size, record, sizeof record) == sizeof record &&
            IsID3V1Record(record)) {
            tags.ID3V1 = ParseID3V1Record(record);
            end -= record_size;
        }
        tags.Ape = ReadApeTag(*FFile, start, end);
    } catch (const EFileStreamError& error) {
        FailWithFile(error);
    }
    return tags;
}

}  // namespace orvanta
