/*
 * Reads numbers from text, reporting failure as false and then leaving the output untouched. Both
 * readers skip blanks and a sign in the same way; TextToInteger then demands that every remaining
 * character after an optional prefix is a digit, while LeadingTrackNumber stops at the first that
 * is not.
 */
#include "browser/NumberText.h"

#include <algorithm>

namespace orvanta {

namespace {

int Digit(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Skips the leading blanks and an optional sign at Text[At]; returns whether
// the sign was a minus.
bool SkipBlanksAndSign(std::string_view Text, std::size_t& At) {
    while (At < Text.size() && Text[At] == ' ') ++At;
    if (At >= Text.size() || (Text[At] != '+' && Text[At] != '-')) return false;
    return Text[At++] == '-';
}

}  // namespace

bool TextToInteger(std::string_view Text, std::int32_t& Value) {
    std::size_t i = 0;
    const bool negative = SkipBlanksAndSign(Text, i);
    int base = 10;
    if (i < Text.size() && (Text[i] == '$' || Text[i] == 'x' || Text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < Text.size() && Text[i] == '0' && (Text[i + 1] == 'x' || Text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or a prefix alone, such as "-" or "0x", is no number.
    if (i >= Text.size()) return false;
    // Decimal values must fit the signed range; hexadecimal ones may use all
    // 32 bits, as a bit pattern.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t magnitude = 0;
    for (; i < Text.size(); ++i) {
        const int digit = Digit(Text[i], base);
        if (digit < 0) return false;
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        // Checked at each digit, so the 64-bit magnitude cannot overflow however long the text is.
        if (magnitude > limit) return false;
    }
    // Two's complement: "-$1" has magnitude 1 and becomes 0xFFFFFFFF, which is -1; "$FFFFFFFF"
    // gives the same value.
    const auto bits = static_cast<std::uint32_t>(negative ? (~magnitude + 1) : magnitude);
    Value = static_cast<std::int32_t>(bits);
    return true;
}

std::int32_t TextToIntegerDef(std::string_view Text, std::int32_t Default) {
    std::int32_t value = 0;
    return TextToInteger(Text, value) ? value : Default;
}

bool LeadingTrackNumber(std::string_view Text, std::int64_t& Number) {
    std::size_t i = 0;
    const bool negative = SkipBlanksAndSign(Text, i);
    if (i >= Text.size() || Digit(Text[i], 10) < 0) return false;
    // Once capped at 2^32, a further digit yields the cap again, so a long run of digits stays far
    // inside 64 bits.
    constexpr std::int64_t kLimit = std::int64_t{1} << 32;
    std::int64_t magnitude = 0;
    for (; i < Text.size() && Digit(Text[i], 10) >= 0; ++i)
        magnitude = std::min(kLimit, magnitude * 10 + Digit(Text[i], 10));
    Number = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace orvanta
