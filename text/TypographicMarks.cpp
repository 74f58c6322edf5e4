#include "text/TypographicMarks.h"

#include <algorithm>
#include <array>

namespace orvanta {

namespace {

struct TMark {
    char32_t CodePoint;
    std::string_view Plain;
};

// Sorted by code point.
constexpr std::array<TMark, 41> Marks{{
    {0x02B9, "'"},     // modifier letter prime (Russian soft sign in BGN/PCGN)
    {0x02BA, "\""},    // modifier letter double prime (hard sign)
    {0x02BB, "'"},     // modifier letter turned comma
    {0x02BC, "'"},     // modifier letter apostrophe
    {0x02BE, "'"},     // modifier letter right half ring
    {0x02BF, "'"},     // modifier letter left half ring
    {0x200B, ""},      // zero width space
    {0x200C, ""},      // zero width non-joiner
    {0x200D, ""},      // zero width joiner
    {0x2013, "-"},     // en dash
    {0x2014, "-"},     // em dash
    {0x2015, "-"},     // horizontal bar
    {0x2018, "'"},     // left single quotation mark
    {0x2019, "'"},     // right single quotation mark
    {0x201A, "'"},     // single low-9 quotation mark
    {0x201B, "'"},     // single high-reversed-9 quotation mark
    {0x201C, "\""},    // left double quotation mark
    {0x201D, "\""},    // right double quotation mark
    {0x201E, "\""},    // double low-9 quotation mark
    {0x201F, "\""},    // double high-reversed-9 quotation mark
    {0x2022, "\xB7"},  // bullet: the middle dot
    {0x2026, "..."},   // horizontal ellipsis
    {0x2039, "'"},     // single left-pointing angle quotation mark
    {0x203A, "'"},     // single right-pointing angle quotation mark
    {0x2060, ""},      // word joiner
    {0x3001, ","},     // ideographic comma
    {0x3002, "."},     // ideographic full stop
    {0x3008, "<"},     // left angle bracket
    {0x3009, ">"},     // right angle bracket
    {0x300A, "\xAB"},  // left double angle bracket: «
    {0x300B, "\xBB"},  // right double angle bracket: »
    {0x300C, "\""},    // left corner bracket
    {0x300D, "\""},    // right corner bracket
    {0x300E, "\""},    // left white corner bracket
    {0x300F, "\""},    // right white corner bracket
    {0x3010, "["},     // left black lenticular bracket
    {0x3011, "]"},     // right black lenticular bracket
    {0x301C, "~"},     // wave dash
    {0x30FB, " "},     // katakana middle dot, between the words of a name
    {0x30FC, "-"},     // the prolonged sound mark after no kana: a dash
    {0xFEFF, ""},      // zero width no-break space (a byte-order mark)
}};

static_assert(std::is_sorted(Marks.begin(), Marks.end(),
                             [](const TMark& a, const TMark& b) { return a.CodePoint < b.CodePoint; }));

bool IsOtherSpace(char32_t c) { return (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000; }

}  // namespace

std::optional<std::string_view> PlainMark(char32_t CodePoint) {
    if (IsOtherSpace(CodePoint)) return " ";
    const auto* found = std::lower_bound(Marks.begin(), Marks.end(), CodePoint,
                                         [](const TMark& mark, char32_t c) { return mark.CodePoint < c; });
    if (found == Marks.end() || found->CodePoint != CodePoint) return std::nullopt;
    return found->Plain;
}

}  // namespace orvanta
