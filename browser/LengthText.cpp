#include "browser/LengthText.h"

#include "browser/NumberText.h"

namespace orvanta {

std::string FormatLength(std::int64_t Length) {
    const std::int64_t minutes = Length / 60;
    const std::int64_t seconds = Length % 60;
    return std::to_string(minutes) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
}

TLengthParts ReadLengthText(std::string_view Text) {
    TLengthParts parts;
    parts.Minutes = Text.size() > 3 ? TextToIntegerDef(Text.substr(0, Text.size() - 3), 0) : 0;
    parts.Seconds = TextToIntegerDef(Text.size() >= 2 ? Text.substr(Text.size() - 2) : Text, 0);
    return parts;
}

}  // namespace orvanta
