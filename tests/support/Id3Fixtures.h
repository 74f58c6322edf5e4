#pragma once
// Byte builders of ID3 tags, for tests that need tagged files: ID3v1 records
// and ID3v2.2, v2.3 and v2.4 tags written the way taggers write them.
//
//   std::string tag = Id3v2Tag(3, {TextFrame(3, "TIT2", "Title"), TextFrame(3, "TPE1", "Artist")}, 100);
//   WriteFile(dir / "a.mp3", tag + audio + Id3v1Record({.Title = "Title"}));

#include <cstdint>
#include <string>
#include <vector>

namespace orvanta {

// Text payloads: the encoding byte and the text in that encoding. Latin1Payload
// writes the bytes as they are; Utf16Payload writes UTF-16 (with a byte-order
// mark for encoding 1, little-endian by default) from Latin-1 text.
std::string Latin1Payload(const std::string& Text);
std::string Utf16Payload(const std::string& Latin1Text, bool BigEndian = false, bool ByteOrderMark = true,
                         bool Terminator = false);
std::string Utf8Payload(const std::string& Utf8Text);

// One frame in each version's layout. Version 4 is the engine's own layout
// (sync-safe size of the data alone; Extra lies between the flags and the
// data and is not counted); version 3 a plain 32-bit size that counts Extra
// too; version 2 a three-character identifier and a three-byte size.
std::string Frame(int Version, const std::string& Id, const std::string& Data, std::uint8_t Status = 0,
                  std::uint8_t Format = 0, const std::string& Extra = {});
// A frame holding a Latin-1 text payload.
std::string TextFrame(int Version, const std::string& Id, const std::string& Text);

// A 10-byte header with a sync-safe size.
std::string Id3v2Header(int Version, std::uint8_t Flags, std::uint32_t Size, std::uint8_t Revision = 0);
// A whole tag: header, ExtendedHeader (its bytes as given), frames, Padding
// zero bytes. The size is computed unless Size is given.
std::string Id3v2Tag(int Version, const std::vector<std::string>& Frames, std::uint32_t Padding = 0,
                     std::uint8_t Flags = 0, const std::string& ExtendedHeader = {}, long long Size = -1);

struct Id3v1Fields {
    std::string Title{}, Artist{}, Album{}, Year{}, Comment{};
    int Track = 0;  // 0: an ID3v1.0 record whose comment may fill 30 bytes
    int Genre = 255;
};
// The 128-byte record "TAG" ... .
std::string Id3v1Record(const Id3v1Fields& Fields);

// Bytes that look like audio: never "ID3", "TAG" or a frame identifier.
std::string AudioBytes(std::size_t Count, std::uint8_t Seed = 1);

// The bytes of a zlib stream of Data.
std::string ZlibCompress(const std::string& Data, int Level = 9);

}  // namespace orvanta
