#pragma once
// The text under which an error is shown to the user, in the error box and on
// the terminal alike.

#include <string>

namespace orvanta {

// The message, with a full stop added when its last character sorts after the
// full stop (a letter or a digit, say).
inline std::string ErrorMessageText(std::string Message) {
    if (!Message.empty() && static_cast<unsigned char>(Message.back()) > static_cast<unsigned char>('.'))
        Message += '.';
    return Message;
}

}  // namespace orvanta
