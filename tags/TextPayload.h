#pragma once
// The text payload of a frame: an encoding byte, then the text. The engine
// writes encoding 0 (Latin-1) and reads every encoding as Latin-1 text.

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

struct TTextPayload {
    std::uint8_t Encoding = 0;
    std::string Text;
};

// Reads the text payload from the stream's start; leaves the stream at 0.
TTextPayload ReadTextPayload(TMemoryStream& Stream);
// Replaces the stream's content by the encoding byte and the text's bytes;
// leaves the stream at 0.
void WriteTextPayload(std::uint8_t Encoding, const std::string& Text, TMemoryStream& Stream);

}  // namespace orvanta
