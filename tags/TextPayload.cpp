#include "tags/TextPayload.h"

#include <algorithm>

#include "common/Utf8Text.h"
#include "text/Letters.h"

namespace orvanta {

std::string TrimText(const std::string& Text) {
    // Control characters are trimmed like spaces; the unsigned cast keeps bytes from 0x80 up,
    // which a signed char would make negative.
    std::size_t first = 0;
    std::size_t last = Text.size();
    while (first < last && static_cast<unsigned char>(Text[first]) <= 32) ++first;
    while (last > first && static_cast<unsigned char>(Text[last - 1]) <= 32) --last;
    return Text.substr(first, last - first);
}

namespace {

// A character that is not one (an invalid part of UTF-8, a lone surrogate of
// UTF-16); it reads as "?", as does a character beyond Latin-1.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// The text as Latin-1. A decoded zero ends it, as a zero byte ends the raw
// reading, so that no text read from a tag holds a zero byte.
std::string Latin1Text(const std::u32string& Characters) {
    std::string out;
    out.reserve(Characters.size());
    for (const char32_t character : Characters) {
        if (character == 0) break;
        out.push_back(character <= 0xFF ? static_cast<char>(character) : '?');
    }
    return out;
}

// The text as UTF-8, ended by a decoded zero as Latin1Text is.
std::string Utf8Text(const std::u32string& Characters) {
    std::string out;
    out.reserve(Characters.size());
    for (const char32_t character : Characters) {
        if (character == 0) break;
        if (character == kInvalid)
            out.push_back('?');
        else
            AppendUtf8(out, character);
    }
    return out;
}

// The characters of encoding 0: each byte is one, up to the first zero.
std::u32string Latin1Characters(const std::uint8_t* Bytes, std::size_t Count) {
    std::u32string characters;
    characters.reserve(Count);
    for (std::size_t i = 0; i < Count && Bytes[i] != 0; ++i) characters.push_back(Bytes[i]);
    return characters;
}

std::u32string Utf8Characters(const std::uint8_t* p, std::size_t n) {
    const std::string_view text(reinterpret_cast<const char*>(p), n);
    std::u32string characters;
    for (std::size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0; at < text.size();) {
        const TUtf8Character character = DecodeUtf8Character(text, at);
        characters.push_back(character.Valid ? character.CodePoint : kInvalid);
        at += character.Length;
    }
    return characters;
}

// The characters of UTF-16 in one byte order, up to the terminator (a zero
// unit); a surrogate that is not half of a pair is invalid, and an odd last
// byte is ignored.
std::u32string Utf16Characters(const std::uint8_t* p, std::size_t n, bool big_endian) {
    auto unit_at = [&](std::size_t at) {
        return big_endian ? static_cast<char32_t>((p[at] << 8) | p[at + 1])
                          : static_cast<char32_t>((p[at + 1] << 8) | p[at]);
    };
    const auto high = [](char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    const auto low = [](char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    std::u32string characters;
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        const char32_t unit = unit_at(i);
        if (unit == 0) break;
        if (high(unit) && i + 3 < n && low(unit_at(i + 2))) {
            characters.push_back(0x10000 + ((unit - 0xD800) << 10) + (unit_at(i + 2) - 0xDC00));
            i += 2;
        } else {
            characters.push_back(high(unit) || low(unit) ? kInvalid : unit);
        }
    }
    return characters;
}

// UTF-16 of encoding 1 should begin with a byte-order mark. Without one it is
// read in the order under which more of its characters are Latin-1 ones; on
// a tie, more are letters; on a tie again, big-endian.
std::u32string UnmarkedUtf16Characters(const std::uint8_t* p, std::size_t n) {
    std::u32string big = Utf16Characters(p, n, true);
    std::u32string little = Utf16Characters(p, n, false);
    const auto count = [](const std::u32string& characters, auto&& test) {
        return std::count_if(characters.begin(), characters.end(), test);
    };
    const auto latin1 = [](char32_t character) { return character <= 0xFF; };
    if (const auto b = count(big, latin1), l = count(little, latin1); b != l) return b > l ? big : little;
    if (count(little, IsLetter) > count(big, IsLetter)) return little;
    return big;
}

std::u32string Utf16Text(const std::uint8_t* p, std::size_t n, bool big_endian) {
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) return Utf16Characters(p + 2, n - 2, false);
    if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) return Utf16Characters(p + 2, n - 2, true);
    return big_endian ? Utf16Characters(p, n, true) : UnmarkedUtf16Characters(p, n);
}

std::u32string Characters(std::uint8_t Encoding, const std::uint8_t* Bytes, std::size_t Count) {
    switch (Encoding) {
        case 1: return Utf16Text(Bytes, Count, false);
        case 2: return Utf16Text(Bytes, Count, true);
        case 3: return Utf8Characters(Bytes, Count);
        default: return Latin1Characters(Bytes, Count);
    }
}

}  // namespace

std::string DecodeText(std::uint8_t Encoding, const std::uint8_t* Bytes, std::size_t Count) {
    switch (Encoding) {
        case 1: return TrimText(Latin1Text(Utf16Text(Bytes, Count, false)));
        case 2: return TrimText(Latin1Text(Utf16Text(Bytes, Count, true)));
        case 3: return TrimText(Latin1Text(Utf8Characters(Bytes, Count)));
        default: {
            const auto* end = std::find(Bytes, Bytes + Count, std::uint8_t{0});
            return TrimText(std::string(reinterpret_cast<const char*>(Bytes), static_cast<std::size_t>(end - Bytes)));
        }
    }
}

std::string DecodeUnicodeText(std::uint8_t Encoding, const std::uint8_t* Bytes, std::size_t Count) {
    // Trimming takes bytes of 32 or less, which in UTF-8 are those characters.
    return TrimText(Utf8Text(Characters(Encoding, Bytes, Count)));
}

TTextPayload ReadTextPayload(TMemoryStream& Stream) {
    TTextPayload payload;
    const auto& data = Stream.Bytes();
    // Without an encoding byte the payload keeps its defaults.
    if (!data.empty()) {
        payload.Encoding = data[0];
        payload.Text = DecodeText(data[0], data.data() + 1, data.size() - 1);
    }
    Stream.SetPosition(0);
    return payload;
}

void WriteTextPayload(std::uint8_t Encoding, const std::string& Text, TMemoryStream& Stream) {
    auto& data = Stream.Bytes();
    // Emptied first, so that a shorter text leaves no old tail.
    data.clear();
    data.reserve(Text.size() + 1);
    data.push_back(Encoding);
    data.insert(data.end(), Text.begin(), Text.end());
    Stream.SetPosition(0);
}

std::string UnicodeTextOfPayload(const TMemoryStream& Stream) {
    const auto& data = Stream.Bytes();
    if (data.empty()) return {};
    return DecodeUnicodeText(data[0], data.data() + 1, data.size() - 1);
}

void WriteUnicodeTextPayload(const std::string& Utf8, TMemoryStream& Stream) {
    const TLatin1FromUtf8 latin1 = Latin1FromUtf8(Utf8);
    if (latin1.StopAt == std::string_view::npos) {
        WriteTextPayload(0, latin1.Latin1, Stream);
        return;
    }
    auto& data = Stream.Bytes();
    data.clear();
    data.reserve(3 + 2 * Utf8.size());
    data.push_back(1);
    data.push_back(0xFF);
    data.push_back(0xFE);
    const auto unit = [&data](char32_t value) {
        data.push_back(static_cast<std::uint8_t>(value & 0xFF));
        data.push_back(static_cast<std::uint8_t>(value >> 8));
    };
    for (std::size_t at = 0; at < Utf8.size();) {
        const TUtf8Character character = DecodeUtf8Character(Utf8, at);
        at += character.Length;
        // A typed text is valid UTF-8; a part that is not stays visible as "?".
        const char32_t code = character.Valid ? character.CodePoint : U'?';
        if (code < 0x10000) {
            unit(code);
        } else {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
    }
    Stream.SetPosition(0);
}

}  // namespace orvanta
