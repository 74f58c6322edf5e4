#pragma once
// The last step of a transliteration: what is still beyond Latin-1 (Latin
// letters with other marks, typographic marks, compatibility forms) in its
// nearest Latin-1 form, and "?" for a code point that has none.

#include <unicode/unistr.h>

#include <string>

namespace orvanta {

class TIcuTransforms;

// The Latin-1 bytes of the text. Characters of Latin-1 stay as they are.
std::string Latin1Of(const icu::UnicodeString& Text, const TIcuTransforms& Transforms);

}  // namespace orvanta
