/*
 * Adds the closing full stop, comparing unsigned so that non-ASCII bytes count.
 */
#include "cli/ErrorText.h"

std::string ErrorBoxText(std::string Message) {
    if (!Message.empty() && static_cast<unsigned char>(Message.back()) > static_cast<unsigned char>('.')) {
        Message += '.';
    }
    return Message;
}
