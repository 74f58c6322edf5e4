#pragma once
// A run of kana and Han of a Japanese song, read by MeCab and written in
// Hepburn, a word at a time: "花束を君に" as "Hanataba o Kimi ni".

#include <unicode/unistr.h>

namespace orvanta {

class TIcuTransforms;
class TJapaneseReading;

// Each word starts with a capital but the particles (no, o, wa, ni, to, e,
// ga, de, mo). The reading must be Available().
icu::UnicodeString JapaneseInLatin(const icu::UnicodeString& Run, const TJapaneseReading& Reading,
                                   const TIcuTransforms& Transforms);

// Whether the code point belongs to a run that MeCab reads: kana, Han and
// the prolonged sound mark "ー".
bool IsJapaneseLetter(UChar32 CodePoint);
bool IsKana(UChar32 CodePoint);

}  // namespace orvanta
