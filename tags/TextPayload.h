#pragma once
// The text payload of a frame: an encoding byte, then the text. A text is
// read in either of two forms: as Latin-1, the 8-bit texts of the engine's
// properties, or as the frame's own Unicode text in UTF-8. The engine writes
// encoding 0 (Latin-1) for every text that Latin-1 holds, and UTF-16 with a
// byte-order mark (encoding 1) for any other.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/MemoryStream.h"

namespace orvanta {

// The two encodings of ID3 texts that are not UTF-16.
inline constexpr std::uint8_t Latin1Encoding = 0;
inline constexpr std::uint8_t Utf8Encoding = 3;

// Leading and trailing characters of code 32 or lower removed.
std::string TrimText(const std::string& Text);

// The text of a payload in the given ID3 encoding, as Latin-1: encoding 0
// byte for byte, 1 UTF-16 with byte-order mark (without one, in the byte
// order under which more characters are Latin-1 ones, then more are letters,
// then big-endian), 2 UTF-16BE, 3 UTF-8 read strictly (common/Utf8Text.h).
// Characters outside Latin-1 become "?", and so does each invalid part: a
// lone surrogate, or each maximal invalid part of UTF-8 (C0 80 gives "??").
// The text ends at the encoding's terminator or at a decoded zero, so that
// it never holds a zero byte, and is trimmed.
std::string DecodeText(std::uint8_t Encoding, const std::uint8_t* Bytes, std::size_t Count);

// The same text as UTF-8, every character as the frame holds it: encoding 0's
// bytes as the Latin-1 characters they are, and "?" only for each invalid
// part.
std::string DecodeUnicodeText(std::uint8_t Encoding, const std::uint8_t* Bytes, std::size_t Count);

struct TTextPayload {
    std::uint8_t Encoding = 0;
    std::string Text;
};

// Reads the text payload from the stream's start; leaves the stream at 0.
TTextPayload ReadTextPayload(TMemoryStream& Stream);
// Replaces the stream's content by the encoding byte and the text's bytes;
// leaves the stream at 0.
void WriteTextPayload(std::uint8_t Encoding, const std::string& Text, TMemoryStream& Stream);

// The Unicode text of a payload (DecodeUnicodeText); the stream's position
// stays.
std::string UnicodeTextOfPayload(const TMemoryStream& Stream);
// Replaces the stream's content by a payload of the UTF-8 text Utf8: encoding
// 0 and its Latin-1 bytes when Latin-1 holds every character of it, so that
// such a text is written as it always was; otherwise encoding 1, the
// byte-order mark FF FE and the text in UTF-16 little-endian, without a
// terminator, as encoding 0 has none. Leaves the stream at 0.
void WriteUnicodeTextPayload(const std::string& Utf8, TMemoryStream& Stream);

}  // namespace orvanta
