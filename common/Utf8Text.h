#pragma once
// UTF-8 read strictly, as Unicode's table of well-formed byte sequences has
// it: an overlong form (C0 80 for a zero byte), a surrogate (ED A0 80), a code
// point past U+10FFFF and a sequence cut short are no characters. The one
// decoder of the program: the tag reader, the tag editor and the terminal
// read UTF-8 through it, so that a text cannot be one thing to one of them
// and another to the next.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace orvanta {

// What starts at one position of a UTF-8 text.
struct TUtf8Character {
    // A character; otherwise the longest start of a well-formed sequence found
    // there (at least one byte), which Unicode counts as one invalid part, its
    // "maximal subpart": C0 80 is two such parts, E2 82 at the text's end one.
    bool Valid = false;
    char32_t CodePoint = 0;  // when Valid
    std::size_t Length = 0;  // bytes taken, 1 to 4
};

namespace utf8 {

// The lead bytes that begin a character, the sequence's length and the range
// of its second byte; every later byte is 80..BF.
struct TLeadRange {
    unsigned char First;
    unsigned char Last;
    std::size_t Length;
    unsigned char SecondLow;
    unsigned char SecondHigh;
};

inline constexpr std::array<TLeadRange, 8> kLeadRanges{{
    {0xC2, 0xDF, 2, 0x80, 0xBF},  // C0 and C1 could only begin overlong forms
    {0xE0, 0xE0, 3, 0xA0, 0xBF},  // below A0: overlong
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F},  // above 9F: the surrogates D800..DFFF
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},  // below 90: overlong
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F},  // above 8F: past U+10FFFF
}};

}  // namespace utf8

// The character, or the invalid part, that starts at Text[At] (At < size).
constexpr TUtf8Character DecodeUtf8Character(std::string_view Text, std::size_t At) {
    const auto lead = static_cast<unsigned char>(Text[At]);
    if (lead < 0x80) return {true, lead, 1};
    for (const utf8::TLeadRange& range : utf8::kLeadRanges) {
        if (lead < range.First || lead > range.Last) continue;
        char32_t code = lead & (0x7Fu >> range.Length);
        for (std::size_t i = 1; i < range.Length; ++i) {
            if (At + i >= Text.size()) return {false, 0, i};
            const auto next = static_cast<unsigned char>(Text[At + i]);
            const unsigned char low = i == 1 ? range.SecondLow : 0x80;
            const unsigned char high = i == 1 ? range.SecondHigh : 0xBF;
            if (next < low || next > high) return {false, 0, i};
            code = (code << 6) | (next & 0x3Fu);
        }
        return {true, code, range.Length};
    }
    return {false, 0, 1};  // a continuation byte, or one that begins nothing
}

// Whether every part of Text is a character (a file name that is not, say,
// was written in another encoding).
constexpr bool IsValidUtf8(std::string_view Text) {
    for (std::size_t at = 0; at < Text.size();) {
        const TUtf8Character character = DecodeUtf8Character(Text, at);
        if (!character.Valid) return false;
        at += character.Length;
    }
    return true;
}

// UTF-8 as the library's Latin-1 bytes, as far as it goes: Latin1 holds the
// characters before Stop, the first invalid part or character beyond
// Latin-1, which starts at StopAt; StopAt is npos when the whole text went.
struct TLatin1FromUtf8 {
    std::string Latin1;
    std::size_t StopAt = std::string_view::npos;
    TUtf8Character Stop;
};

inline TLatin1FromUtf8 Latin1FromUtf8(std::string_view Utf8) {
    TLatin1FromUtf8 result;
    result.Latin1.reserve(Utf8.size());
    for (std::size_t at = 0; at < Utf8.size();) {
        const TUtf8Character character = DecodeUtf8Character(Utf8, at);
        if (!character.Valid || character.CodePoint > 0xFF) {
            result.StopAt = at;
            result.Stop = character;
            break;
        }
        result.Latin1 += static_cast<char>(character.CodePoint);
        at += character.Length;
    }
    return result;
}

// Appends the UTF-8 bytes of a code point (at most U+10FFFF, no surrogate).
inline void AppendUtf8(std::string& Out, char32_t CodePoint) {
    if (CodePoint < 0x80) {
        Out += static_cast<char>(CodePoint);
    } else if (CodePoint < 0x800) {
        Out += static_cast<char>(0xC0 | (CodePoint >> 6));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    } else if (CodePoint < 0x10000) {
        Out += static_cast<char>(0xE0 | (CodePoint >> 12));
        Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (CodePoint >> 18));
        Out += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    }
}

// Latin-1 bytes (the library's texts, ID3's encoding 0) as UTF-8: every byte
// is the character of its number.
inline std::string Utf8FromLatin1(std::string_view Latin1) {
    std::string out;
    out.reserve(Latin1.size());
    for (const char byte : Latin1) AppendUtf8(out, static_cast<unsigned char>(byte));
    return out;
}

}  // namespace orvanta
