#pragma once
// A count with its noun, as every message and summary writes one.

#include <cstddef>
#include <string>

namespace orvanta {

// "1 song", "3 songs", "0 songs".
inline std::string CountOf(std::size_t Number, const char* One, const char* Several) {
    return std::to_string(Number) + " " + (Number == 1 ? One : Several);
}

}  // namespace orvanta
