#pragma once
// A text beyond Latin-1 written in Latin letters, run by run of its scripts,
// then brought into Latin-1 (LatinLetters.h). Uncached: the transliteration's
// cache lies in front of it.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "text/IcuTransforms.h"
#include "text/TransliterationCache.h"

namespace orvanta {

class TJapaneseReading;

class TRomanisation {
public:
    explicit TRomanisation(std::string JapaneseDictionary);
    ~TRomanisation();
    TRomanisation(const TRomanisation&) = delete;
    TRomanisation& operator=(const TRomanisation&) = delete;

    // The Latin-1 text of a UTF-8 one. Japanese: kana and Han by their
    // Japanese reading, when the dictionary is there.
    std::string Romanise(std::string_view Text, bool Japanese) const;

    // Loads the dictionary on its first call.
    bool ReadsJapanese() const;

private:
    const TJapaneseReading& Reading() const;

    TIcuTransforms FTransforms;
    // The Mandarin of the Han words met so far (1 MB at most).
    mutable TTransliterationCache FHanWords{std::size_t{1024} * 1024};
    std::string FJapaneseDictionary;
    mutable std::once_flag FReadingMade;
    mutable std::unique_ptr<TJapaneseReading> FReading;
};

}  // namespace orvanta
