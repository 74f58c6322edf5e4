#pragma once
// The ID3v1 record, the last 128 bytes of a file: one table of its fields,
// which reading and writing both follow.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/Bytes.h"
#include "common/Id3Layout.h"

namespace orvanta {

struct TID3V1Record {
    std::string Title, Artist, Album, Year, Comment;
    std::uint8_t Track = 0;
    std::uint8_t Genre = 0;
};

enum class TID3V1Field { Title, Artist, Album, Year, Comment, Track, Genre };

struct TID3V1FieldLayout {
    TID3V1Field Field;
    std::size_t Offset;
    std::size_t Width;
};

// After "TAG", field after field to the record's end. The comment stops
// before byte 125, which is zero in an ID3v1.1 record, so that byte 126 is
// always the track.
inline constexpr std::array<TID3V1FieldLayout, 7> ID3V1Fields = {{
    {TID3V1Field::Title, 3, 30},
    {TID3V1Field::Artist, 33, 30},
    {TID3V1Field::Album, 63, 30},
    {TID3V1Field::Year, 93, 4},
    {TID3V1Field::Comment, 97, 29},
    {TID3V1Field::Track, 126, 1},
    {TID3V1Field::Genre, 127, 1},
}};

// The record that writing puts into a file, and where: Offset is that of the
// file's own record, or the file's end when it has none. Changes is false
// when the file holds these very bytes there already.
struct TID3V1Placement {
    bytes::Buffer Record;
    std::int64_t Offset = 0;
    bool Changes = true;
};

// Whether RecordSize bytes start with "TAG".
bool IsID3V1Record(const std::uint8_t* Bytes);
// The fields of RecordSize bytes: the texts up to their first zero byte,
// trimmed; the track and genre bytes as they are.
TID3V1Record ParseID3V1Record(const std::uint8_t* Bytes);
// The RecordSize bytes of a record: each text cut to its field's width or
// filled with zero bytes.
bytes::Buffer RenderID3V1Record(const TID3V1Record& Record);

}  // namespace orvanta
