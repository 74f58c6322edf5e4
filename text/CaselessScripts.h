#pragma once
// Latin for the scripts without letter case (Han, kana, Hangul, Thai,
// Devanagari, Arabic, Hebrew, ...): their romanisations' tone and length marks
// go, and each word starts with a capital.

#include <unicode/unistr.h>
#include <unicode/uscript.h>

namespace orvanta {

class TIcuTransforms;
class TTransliterationCache;

// Without the marks of tone and length (zhōu as zhou); the diaeresis, which
// marks a vowel of its own (nǚ as nü), stays.
icu::UnicodeString WithoutToneMarks(const icu::UnicodeString& Latin);

// Each word's first letter a capital (after a space, or at the start).
icu::UnicodeString CapitalisedWords(const icu::UnicodeString& Latin);

// A run of Han by its Mandarin reading, a word at a time (ICU's dictionary
// of words): "周杰倫 - 稻香" as "Zhou Jie Lun - Daoxiang". Han-Latin's rules
// are many and slow to match, and the words of titles recur: each word's
// Latin is kept in Words.
icu::UnicodeString HanInLatin(const icu::UnicodeString& Run, const TIcuTransforms& Transforms,
                              TTransliterationCache& Words);

// A run of a script that Any-Latin writes (Hangul, Thai, Devanagari, Arabic,
// Hebrew, and the rest), in Latin.
icu::UnicodeString OtherScriptInLatin(const icu::UnicodeString& Run, UScriptCode Script,
                                      const TIcuTransforms& Transforms);

}  // namespace orvanta
