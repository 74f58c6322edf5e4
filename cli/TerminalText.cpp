#include "cli/TerminalText.h"

#include <cstdio>

#include "cli/Latin1.h"

namespace orvanta {

namespace {

bool IsControl(unsigned char Byte) { return Byte < 0x20 || Byte == 0x7F; }

void AppendEscaped(std::string& Out, unsigned char Byte) {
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

// Text with the bytes that Escape picks written as escapes and each other byte
// as Plain writes it.
template <typename EscapeRule, typename PlainRule>
std::string Escaped(std::string_view Text, EscapeRule Escape, PlainRule Plain) {
    std::string out;
    out.reserve(Text.size());
    for (const char c : Text) {
        const auto byte = static_cast<unsigned char>(c);
        if (Escape(byte))
            AppendEscaped(out, byte);
        else
            Plain(out, c);
    }
    return out;
}

void AsItIs(std::string& Out, char C) { Out += C; }

}  // namespace

std::string TagTextForTerminal(std::string_view Latin1) {
    return Escaped(
        Latin1, [](unsigned char byte) { return IsControl(byte) || byte == '\\' || (byte >= 0x80 && byte <= 0x9F); },
        [](std::string& out, char c) { out += Latin1ToUtf8(std::string_view(&c, 1)); });
}

std::string MessageForTerminal(std::string_view Message) {
    // Line ends and tabs stay (the database's messages end lines with CR LF);
    // a carriage return of its own, which would write over the line, does not.
    std::string out;
    out.reserve(Message.size());
    for (std::size_t i = 0; i < Message.size(); ++i) {
        const auto byte = static_cast<unsigned char>(Message[i]);
        const bool line_end =
            byte == '\n' || byte == '\t' || (byte == '\r' && i + 1 < Message.size() && Message[i + 1] == '\n');
        if (IsControl(byte) && !line_end)
            AppendEscaped(out, byte);
        else
            out += Message[i];
    }
    return out;
}

std::string FileNameForTerminal(std::string_view Bytes) {
    return Escaped(
        Bytes, [](unsigned char byte) { return IsControl(byte) || byte == '\\'; }, AsItIs);
}

}  // namespace orvanta
