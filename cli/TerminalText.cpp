#include "cli/TerminalText.h"

#include <cstdio>

#include "cli/Latin1.h"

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

}  // namespace

std::string TagTextForTerminal(std::string_view Latin1) {
    std::string out;
    out.reserve(Latin1.size());
    for (const char c : Latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControl(byte) || byte == '\\' || (byte >= 0x80 && byte <= 0x9F))
            AppendEscaped(out, byte);
        else
            out += Latin1ToUtf8(std::string_view(&c, 1));
    }
    return out;
}

std::string MessageForTerminal(std::string_view Message) {
    std::string out;
    out.reserve(Message.size());
    for (const char c : Message) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControl(byte) && c != '\n' && c != '\r' && c != '\t')
            AppendEscaped(out, byte);
        else
            out += c;
    }
    return out;
}

std::string FileNameForTerminal(std::string_view Bytes) {
    std::string out;
    out.reserve(Bytes.size());
    for (const char c : Bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControl(byte) || byte == '\\')
            AppendEscaped(out, byte);
        else
            out += c;
    }
    return out;
}
