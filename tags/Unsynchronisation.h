#pragma once
// Unsynchronisation: a zero byte after every FF that could be read as the
// start of an audio frame's sync word, so that no player mistakes tag bytes
// for audio.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvanta {

// Reverses unsynchronisation: every zero byte that follows an FF is dropped.
std::vector<std::uint8_t> Resynchronise(const std::uint8_t* Bytes, std::size_t Count);
// Unsynchronises: a zero byte after every FF that is followed by a byte of E0
// or more, by a zero byte, or by nothing.
std::vector<std::uint8_t> Unsynchronise(const std::uint8_t* Bytes, std::size_t Count);

}  // namespace orvanta
