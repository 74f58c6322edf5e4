/*
 * Converts text between Latin-1 and UTF-8 and finds the library's form of a typed name.
 * Utf8ToLatin1 converts directly while each character fits and transliterates otherwise.
 * LibraryNameOfTyped first looks for a name stored with that tag text, then falls back on
 * Utf8ToLatin1.
 */
#include "cli/Latin1.h"

#include "common/Utf8Text.h"
#include "database/TagTexts.h"
#include "database/sqlite3dll.h"
#include "text/Transliteration.h"

namespace orvanta {

std::string Latin1ToUtf8(std::string_view Latin1) {
    std::string utf8;
    utf8.reserve(Latin1.size());
    AppendUtf8OfLatin1(utf8, Latin1);
    return utf8;
}

void AppendUtf8OfLatin1(std::string& Utf8, std::string_view Latin1) {
    for (const char c : Latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            Utf8 += c;
        } else {
            // Two bytes carry the eight bits: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            Utf8 += static_cast<char>(0xC0 | (byte >> 6));
            Utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
}

std::string Utf8ToLatin1(std::string_view Utf8) {
    TLatin1FromUtf8 text = Latin1FromUtf8(Utf8);
    if (text.StopAt == std::string_view::npos) return std::move(text.Latin1);
    // Text that stops at an invalid sequence is returned byte for byte, not transliterated.
    if (!text.Stop.Valid) return std::string(Utf8);
    return ProgramTransliteration().LibraryText(Utf8, HoldsKana(Utf8));
}

std::string LibraryNameOfTyped(const TLibraryLocation& Library, TNameTable Table, std::string_view Utf8) {
    // Only a text beyond Latin-1 can be a tag's own text: no connection for the others.
    if (Latin1FromUtf8(Utf8).StopAt == std::string_view::npos) return Utf8ToLatin1(Utf8);
    TSqliteDatabase database(Library.DatabasePath());
    return LibraryNameOfTyped(database, Table, Utf8);
}

std::string LibraryNameOfTyped(TSqliteDatabase& Database, TNameTable Table, std::string_view Utf8) {
    if (Latin1FromUtf8(Utf8).StopAt != std::string_view::npos)
        if (std::optional<std::string> name = FindNameByTagText(Database, Table, Utf8)) return std::move(*name);
    return Utf8ToLatin1(Utf8);
}

}  // namespace orvanta
