#pragma once
// The pieces that error messages are made of.

#include <cstring>
#include <string>
#include <string_view>

#include "common/EscapedText.h"

namespace orvanta {

// The system's text for an errno value.
inline std::string SystemText(int Error) { return std::strerror(Error); }

// Text between double quotes, as messages name files and folders (and quote
// texts), escaped by the one rule so that it stays on the message's line.
inline std::string Quoted(std::string_view Text) { return '"' + EscapedText(Text) + '"'; }

// Whether Message names the file at Path, quoted or in front of it, in the
// form that messages give it.
inline bool MentionsFile(std::string_view Message, std::string_view Path) {
    return Message.find(EscapedText(Path)) != std::string_view::npos;
}

}  // namespace orvanta
