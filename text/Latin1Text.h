#pragma once
// Latin-1, the library's 8-bit character set: the texts that are all Latin-1
// already, and the last step from Unicode to its bytes.

#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// The Latin-1 bytes of a UTF-8 text when every character of it is in Latin-1
// (U+0000 to U+00FF), without any other allocation; nothing otherwise.
std::optional<std::string> Latin1Only(std::string_view Utf8);

}  // namespace orvanta
