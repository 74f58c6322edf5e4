#pragma once
// ICU's transforms that the transliteration uses, and its word breaks, each
// made once, on first use. ICU runs its rule-based transforms one at a time
// within a process in any case, so each is shared under a lock of its own.

#include <unicode/brkiter.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "common/Exception.h"

namespace orvanta {

class ETransliterationError : public Exception {
public:
    using Exception::Exception;
};

enum class TTransform : std::size_t {
    RussianLatin,     // Russian-Latin/BGN
    UkrainianLatin,   // Ukrainian-Latin/BGN
    BelarusianLatin,  // Belarusian-Latin/BGN
    GreekLatin,       // Greek-Latin/BGN
    HanLatin,         // Mandarin
    KatakanaLatin,
    AnyLatin,
    LatinAscii,
};
inline constexpr std::size_t TransformCount = 8;

class TIcuTransforms {
public:
    TIcuTransforms();
    ~TIcuTransforms();
    TIcuTransforms(const TIcuTransforms&) = delete;
    TIcuTransforms& operator=(const TIcuTransforms&) = delete;

    // Transforms Text in place; throws ETransliterationError when ICU lacks
    // the transform.
    void Apply(TTransform Which, icu::UnicodeString& Text) const;

    // The words of a text without spaces (Chinese, Thai) by ICU's
    // dictionaries: the offsets where each word ends.
    std::vector<int32_t> WordEnds(const icu::UnicodeString& Text) const;

private:
    struct TSlot {
        std::once_flag Made;
        std::unique_ptr<icu::Transliterator> Transform;
        std::mutex Use;
    };
    mutable std::array<TSlot, TransformCount> FSlots;
    mutable std::once_flag FWordsMade;
    mutable std::unique_ptr<icu::BreakIterator> FWords;
    mutable std::mutex FWordsUse;
};

}  // namespace orvanta
