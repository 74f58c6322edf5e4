#pragma once
// The one escape rule for a text that a message or a line of output takes in
// from outside (a file name, a tag text, a library name): its control
// characters (00-1F, 7F) and its backslashes are written as escapes, \t, \n,
// \r, \\ and \xNN, so that the text stays on its line, in the window as on
// the terminal, and cannot drive a terminal.

#include <cstdio>
#include <string>
#include <string_view>

namespace orvanta {

inline bool IsControlByte(unsigned char Byte) { return Byte < 0x20 || Byte == 0x7F; }

// Appends the escape of Byte: \t, \n, \r, \\, or \xNN with two upper-case
// hexadecimal digits.
inline void AppendEscapedByte(std::string& Out, unsigned char Byte) {
    switch (Byte) {
        case '\t': Out += "\\t"; return;
        case '\n': Out += "\\n"; return;
        case '\r': Out += "\\r"; return;
        case '\\': Out += "\\\\"; return;
        default: {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(Byte));
            Out += escape;
        }
    }
}

// Text with its control characters and backslashes escaped, every other byte
// as it is.
inline std::string EscapedText(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (const char c : Text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControlByte(byte) || byte == '\\')
            AppendEscapedByte(out, byte);
        else
            out += c;
    }
    return out;
}

}  // namespace orvanta
