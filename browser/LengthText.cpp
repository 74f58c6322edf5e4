/*
 * Writes whole seconds as "m:ss" and takes such a text apart again by counting characters from its
 * end, without looking for the colon.
 */
#include "browser/LengthText.h"

#include <charconv>

#include "browser/NumberText.h"

namespace orvanta {

std::string FormatLength(std::int64_t Length) {
    std::string text;
    AppendLength(text, Length);
    return text;
}

void AppendLength(std::string& Out, std::int64_t Length) {
    const std::int64_t minutes = Length / 60;
    const std::int64_t seconds = Length % 60;
    char number[24];  // room for any 64-bit number
    Out.append(number, std::to_chars(number, number + sizeof number, minutes).ptr);
    Out += seconds < 10 ? ":0" : ":";
    Out.append(number, std::to_chars(number, number + sizeof number, seconds).ptr);
}

TLengthParts ReadLengthText(std::string_view Text) {
    TLengthParts parts;
    // "75:03" loses ":03" and leaves "75"; a text of three characters or fewer has no minutes part
    // and gives 0.
    parts.Minutes = Text.size() > 3 ? TextToIntegerDef(Text.substr(0, Text.size() - 3), 0) : 0;
    parts.Seconds = TextToIntegerDef(Text.size() >= 2 ? Text.substr(Text.size() - 2) : Text, 0);
    return parts;
}

}  // namespace orvanta
