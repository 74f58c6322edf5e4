#pragma once
// Low-level routines that reading and writing tags share: sync-safe integers,
// frame identifiers, text payloads, block copies, temporary files, zlib
// compression of frame data and (re)synchronisation.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/MemoryStream.h"

// The compressed frames of one tag may not unpack to more than this together:
// a hostile frame of a few bytes could otherwise claim all memory.
inline constexpr std::size_t MaxDecompressedFrameSize = 64u << 20;

// Value of a sync-safe integer of Count bytes (4 or 5).
std::uint64_t SyncSafeDecode(const std::uint8_t* Bytes, std::size_t Count);
// The sync-safe form of Value's low 7*Count bits, most significant byte first.
std::vector<std::uint8_t> SyncSafeEncode(std::uint64_t Value, std::size_t Count);

// Four bytes, each "0"-"9" or "A"-"Z" (Count 3 for ID3v2.2 identifiers).
bool IsValidFrameID(const std::uint8_t* Bytes, std::size_t Count = 4);

// Leading and trailing characters of code 32 or lower removed.
std::string TrimText(const std::string& Text);

// The text of a payload in the given ID3 encoding, as Latin-1: encoding 0
// byte for byte, 1 UTF-16 with byte-order mark (little-endian without one),
// 2 UTF-16BE, 3 UTF-8; characters outside Latin-1 become "?". The text ends
// at the encoding's terminator and is trimmed.
std::string DecodeText(std::uint8_t Encoding, const std::uint8_t* Bytes, std::size_t Count);

struct TTextPayload {
    std::uint8_t Encoding = 0;
    std::string Text;
};

// Reads the text payload from the stream's start; leaves the stream at 0.
TTextPayload ReadTextPayload(TMemoryStream& Stream);
// Replaces the stream's content by the encoding byte and the text's bytes;
// leaves the stream at 0.
void WriteTextPayload(std::uint8_t Encoding, const std::string& Text, TMemoryStream& Stream);

// Copies Count bytes from Source's position to Destination's position through
// one 4096-byte buffer; Count 0 copies the whole source from its first byte.
void CopyStreamBlocks(TStream& Source, TStream& Destination, std::int64_t Count);

// A path "ID3TMP<hex>.tmp" in Folder (the temporary directory when empty)
// where no file exists yet.
std::string MakeTempFileName(const std::string& Folder = {});

// Replaces the stream's content by its zlib compression at level 9.
void CompressFrameData(TMemoryStream& Stream);
// Replaces the stream's content by its zlib decompression. Data that ends
// early gives what was inflated so far; bytes after the zlib stream are
// ignored; an output past Limit raises.
void DecompressFrameData(TMemoryStream& Stream, std::size_t Limit = MaxDecompressedFrameSize);

// Reverses unsynchronisation: every zero byte that follows an FF is dropped.
std::vector<std::uint8_t> Resynchronise(const std::uint8_t* Bytes, std::size_t Count);
// Unsynchronises: a zero byte after every FF that is followed by a byte of E0
// or more, by a zero byte, or by nothing.
std::vector<std::uint8_t> Unsynchronise(const std::uint8_t* Bytes, std::size_t Count);
