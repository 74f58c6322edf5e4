/*
 * Two byte-wise copies, one adding and one dropping a zero after an FF, so that Resynchronise
 * gives back exactly what Unsynchronise was given.
 */
#include "tags/Unsynchronisation.h"

namespace orvanta {

std::vector<std::uint8_t> Resynchronise(const std::uint8_t* Bytes, std::size_t Count) {
    std::vector<std::uint8_t> out;
    out.reserve(Count);
    for (std::size_t i = 0; i < Count; ++i) {
        out.push_back(Bytes[i]);
        // Only one zero is skipped: FF 00 00 gives FF 00.
        if (Bytes[i] == 0xFF && i + 1 < Count && Bytes[i + 1] == 0x00) ++i;
    }
    return out;
}

std::vector<std::uint8_t> Unsynchronise(const std::uint8_t* Bytes, std::size_t Count) {
    std::vector<std::uint8_t> out;
    out.reserve(Count + Count / 16 + 1);
    for (std::size_t i = 0; i < Count; ++i) {
        out.push_back(Bytes[i]);
        // An FF 00 in the data becomes FF 00 00, or Resynchronise would drop its own zero.
        if (Bytes[i] == 0xFF && (i + 1 == Count || Bytes[i + 1] >= 0xE0 || Bytes[i + 1] == 0x00)) out.push_back(0x00);
    }
    return out;
}

}  // namespace orvanta
