/*
 * Asks ICU about letters; values above U+10FFFF are never letters.
 */
#include "text/Letters.h"

#include <unicode/uchar.h>

namespace orvanta {

bool IsLetter(char32_t CodePoint) { return CodePoint <= 0x10FFFF && u_isalpha(static_cast<UChar32>(CodePoint)) != 0; }

}  // namespace orvanta
