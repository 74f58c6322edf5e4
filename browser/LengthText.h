#pragma once
// A song's length as the song list shows it, "m:ss", and read back from there.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvanta {

// Minutes (truncated toward zero, not limited to 59), then ":0" when the
// seconds are below 10 or ":" otherwise, then the seconds, which carry the
// sign of Length: 245 gives "4:05", 4503 "75:03".
std::string FormatLength(std::int64_t Length);
// The same text appended to Out, for lines built without a string a cell.
void AppendLength(std::string& Out, std::int64_t Length);

// The two parts of such a text: the minutes are all but its last three
// characters, the seconds its last two. A part that is no whole number (only
// a negative length gives one, "-1:0-5") reads as 0.
struct TLengthParts {
    std::int32_t Minutes = 0;
    std::int32_t Seconds = 0;
};
TLengthParts ReadLengthText(std::string_view Text);

}  // namespace orvanta
