#include "cli/TerminalText.h"

#include "cli/Latin1.h"
#include "common/EscapedText.h"
#include "common/Utf8Text.h"

namespace orvanta {

std::string TagTextForTerminal(std::string_view Latin1) {
    std::string out;
    AppendTagTextForTerminal(out, Latin1);
    return out;
}

void AppendTagTextForTerminal(std::string& Out, std::string_view Latin1) {
    std::size_t plain = 0;  // start of the bytes that stay as they are
    for (std::size_t i = 0; i < Latin1.size(); ++i) {
        const auto byte = static_cast<unsigned char>(Latin1[i]);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') continue;
        Out.append(Latin1.substr(plain, i - plain));
        plain = i + 1;
        if (IsControlByte(byte) || byte == '\\' || (byte >= 0x80 && byte <= 0x9F)) {
            AppendEscapedByte(Out, byte);
        } else {
            AppendUtf8OfLatin1(Out, Latin1.substr(i, 1));
        }
    }
    Out.append(Latin1.substr(plain));
}

std::string UnicodeTagTextForTerminal(std::string_view Utf8) {
    std::string out;
    out.reserve(Utf8.size());
    for (std::size_t at = 0; at < Utf8.size();) {
        const TUtf8Character character = DecodeUtf8Character(Utf8, at);
        const char32_t code = character.CodePoint;
        if (!character.Valid) {
            for (std::size_t i = 0; i < character.Length; ++i)
                AppendEscapedByte(out, static_cast<unsigned char>(Utf8[at + i]));
        } else if (code < 0x80 ? IsControlByte(static_cast<unsigned char>(code)) || code == '\\' : code <= 0x9F) {
            AppendEscapedByte(out, static_cast<unsigned char>(code));
        } else {
            out.append(Utf8.substr(at, character.Length));
        }
        at += character.Length;
    }
    return out;
}

std::string MessageForTerminal(std::string_view Message) {
    // Line ends and tabs stay (the database's messages end lines with CR LF);
    // a carriage return of its own, which would write over the line, does not.
    // The names and texts a message took in were escaped when it was made.
    std::string out;
    out.reserve(Message.size());
    for (std::size_t i = 0; i < Message.size(); ++i) {
        const auto byte = static_cast<unsigned char>(Message[i]);
        const bool line_end =
            byte == '\n' || byte == '\t' || (byte == '\r' && i + 1 < Message.size() && Message[i + 1] == '\n');
        if (IsControlByte(byte) && !line_end)
            AppendEscapedByte(out, byte);
        else
            out += Message[i];
    }
    return out;
}

std::string FileNameForTerminal(std::string_view Bytes) { return EscapedText(Bytes); }

}  // namespace orvanta
