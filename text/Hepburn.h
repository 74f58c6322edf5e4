#pragma once
// Kana in Hepburn: ICU's Katakana-Latin, with rules of our own where its
// output is not Hepburn. ICU marks a small kana that it does not join with
// "~" ("ki~ya", "vu~a", "~tsu"); here every small kana joins the syllable
// before it as Hepburn's extended table does, so no "~" is left. Long vowels
// are written once.

#include <unicode/unistr.h>

#include <string>

namespace orvanta {

class TIcuTransforms;

// One word in hiragana or katakana (Latin letters in it pass through), in
// lower-case Hepburn.
std::string HepburnOf(const icu::UnicodeString& Kana, const TIcuTransforms& Transforms);

// Kana as katakana, with the kana that modern Hepburn writes alike made one:
// ヲ as オ, ヂ as ジ, ヅ as ズ, ヰ as イ, ヱ as エ.
icu::UnicodeString KatakanaOf(const icu::UnicodeString& Kana);

}  // namespace orvanta
