#pragma once
// Texts in any script as the song filter compares them: without regard to
// case (Unicode's case folding) or to the accents of letters (the combining
// marks U+0300 to U+036F of their canonical decomposition, which Latin, Greek
// and Cyrillic letters carry: "Ё" as "е", "ά" as "α"), so that "Чайков"
// finds "Пётр Ильич Чайковский". Marks of other scripts stay: a kana's voicing
// mark tells two words apart.

#include <string>
#include <string_view>

namespace orvanta {

// Utf8 folded so, in UTF-8; what is no valid UTF-8 as U+FFFD.
std::string FoldForSearch(std::string_view Utf8);

}  // namespace orvanta
