#pragma once
// The pieces that error messages are made of.

#include <cstring>
#include <string>
#include <string_view>

namespace orvanta {

// The system's text for an errno value.
inline std::string SystemText(int Error) { return std::strerror(Error); }

// Text between double quotes, as messages name files and folders.
inline std::string Quoted(std::string_view Text) {
    std::string quoted;
    quoted.reserve(Text.size() + 2);
    quoted += '"';
    quoted += Text;
    quoted += '"';
    return quoted;
}

}  // namespace orvanta
