// The ID3v1 record: its fields read and written by one table, the engine's
// import of a record into frames, and the record it writes from its frames.

#include "tags/ID3V1Record.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

#include "common/SystemText.h"
#include "platform/FileStream.h"
#include "tags/ID3Engine.h"
#include "tags/TextPayload.h"
#include "text/Transliteration.h"

namespace orvanta {

namespace {

constexpr bool FieldsFillTheRecord() {
    std::size_t at = id3::RecordIdentifier.size();
    for (const TID3V1FieldLayout& field : ID3V1Fields) {
        if (field.Offset != at) return false;
        at += field.Width;
    }
    return at == id3::RecordSize;
}
static_assert(FieldsFillTheRecord(), "the ID3v1 fields lie back to back after \"TAG\" up to byte 128");

// The member that holds a text field, or nullptr for the track and genre
// bytes; Record may be const or not.
template <typename Record>
auto TextField(Record& Fields, TID3V1Field Field) -> decltype(&Fields.Title) {
    switch (Field) {
        case TID3V1Field::Title: return &Fields.Title;
        case TID3V1Field::Artist: return &Fields.Artist;
        case TID3V1Field::Album: return &Fields.Album;
        case TID3V1Field::Year: return &Fields.Year;
        case TID3V1Field::Comment: return &Fields.Comment;
        default: return nullptr;
    }
}

template <typename Record>
auto ByteField(Record& Fields, TID3V1Field Field) -> decltype(&Fields.Track) {
    return Field == TID3V1Field::Track ? &Fields.Track : &Fields.Genre;
}

// A decimal integer with an optional sign, the whole text; nothing else.
bool ParseInteger(const std::string& Text, long long& Value) {
    const char* first = Text.data();
    const char* last = Text.data() + Text.size();
    if (first < last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, Value);
    return first != last && error == std::errc() && end == last;
}

}  // namespace

bool IsID3V1Record(const std::uint8_t* Bytes) {
    return std::memcmp(Bytes, id3::RecordIdentifier.data(), id3::RecordIdentifier.size()) == 0;
}

TID3V1Record ParseID3V1Record(const std::uint8_t* Bytes) {
    TID3V1Record record;
    for (const TID3V1FieldLayout& field : ID3V1Fields) {
        bytes::TByteReader in(Bytes + field.Offset, field.Width);
        if (std::string* text = TextField(record, field.Field))
            *text = TrimText(in.FixedText(field.Width));
        else
            *ByteField(record, field.Field) = in.U8();
    }
    return record;
}

bytes::Buffer RenderID3V1Record(const TID3V1Record& Record) {
    bytes::Buffer out;
    out.reserve(id3::RecordSize);
    bytes::PutBytes(out, id3::RecordIdentifier);
    for (const TID3V1FieldLayout& field : ID3V1Fields) {
        if (const std::string* text = TextField(Record, field.Field))
            bytes::PutFixedText(out, *text, field.Width);
        else
            bytes::PutU8(out, *ByteField(Record, field.Field));
    }
    return out;
}

void TID3Engine::ImportID3V1() {
    const std::int64_t file_size = FFile->Size();
    if (file_size < static_cast<std::int64_t>(id3::RecordSize)) return;
    std::uint8_t bytes[id3::RecordSize];
    if (FFile->ReadAt(file_size - static_cast<std::int64_t>(id3::RecordSize), bytes, sizeof bytes) != sizeof bytes ||
        !IsID3V1Record(bytes))
        return;
    const TID3V1Record record = ParseID3V1Record(bytes);
    SetAlbum(record.Album);
    SetArtist(record.Artist);
    SetTitle(record.Title);
    SetYear(record.Year);
    AddComment("MAIN", record.Comment, "ENG");
    SetTrack(std::to_string(record.Track));
    // The genre byte names an entry of the genre table, or (255) none.
    if (record.Genre < GenreCount) {
        std::string reference = std::to_string(record.Genre);
        reference.insert(reference.begin(), '(');
        reference.push_back(')');
        SetGenre(reference);
    }
    FHeader.SetExtendedHeaderPresent(true);
    FHeader.ExtendedHeader().SetTagIsAnUpdate(true);
    SetPadding(250);
}

// The texts of the frames as the library spells them (a text beyond Latin-1
// in Latin letters, never "?" where it has a Latin spelling), an empty comment, the track's low byte and the
// number between the first "(" and ")" of the raw "TCON" text; over the
// file's own record (the last 128 bytes, when they start with "TAG" and lie
// after the tag), or after the file's end.
TID3V1Placement TID3Engine::PlaceID3V1Record() const {
    const std::string title = UnicodeText("TIT2");
    const std::string artist = UnicodeText("TPE1");
    const std::string album = UnicodeText("TALB");
    TLibraryTexts texts = ProgramTransliteration().LibraryTexts({title, artist, album, {}});
    TID3V1Record fields{std::move(texts.Title), std::move(texts.Artist), std::move(texts.Album), Year(), {}};
    long long track = 0;
    if (ParseInteger(Track(), track)) fields.Track = static_cast<std::uint8_t>(track & 0xFF);
    if (const TID3Frames_Item* frame = FFrames.FindFrame("TCON")) {
        const std::string text = frame->AsText();
        const std::size_t open = text.find('(');
        const std::size_t close = text.find(')');
        long long number = 0;
        if (open != std::string::npos && close != std::string::npos && close > open &&
            ParseInteger(text.substr(open + 1, close - open - 1), number))
            fields.Genre = static_cast<std::uint8_t>(number & 0xFF);
    }
    TID3V1Placement placement{RenderID3V1Record(fields), 0, true};

    const auto record_size = static_cast<std::int64_t>(id3::RecordSize);
    try {
        const std::int64_t size = FFile->Size();
        placement.Offset = size;
        std::uint8_t last[id3::RecordSize];
        if (size >= record_size && size - record_size >= (FTagInFile ? FTagEnd : 0) &&
            FFile->ReadAt(size - record_size, last, sizeof last) == sizeof last && IsID3V1Record(last)) {
            placement.Offset = size - record_size;
            placement.Changes = !std::equal(placement.Record.begin(), placement.Record.end(), last);
        }
    } catch (const EFileStreamError& error) {
        throw EID3Exception("Cannot write the ID3v1 record of " + Quoted(FFileName) + ": " + error.what());
    }
    return placement;
}

bool TID3Engine::HasID3V1Record() const {
    if (!Active()) return false;
    const auto record_size = static_cast<std::int64_t>(id3::RecordSize);
    try {
        const std::int64_t size = FFile->Size();
        std::uint8_t start[id3::RecordIdentifier.size()];
        return size - record_size >= TagEnd() &&
               FFile->ReadAt(size - record_size, start, sizeof start) == sizeof start && IsID3V1Record(start);
    } catch (const EFileStreamError& error) {
        FailWithFile(error);
    }
}

}  // namespace orvanta
