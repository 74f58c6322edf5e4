/*
 * Turns song texts into Latin-1, trying the cheapest way first. A text of Latin-1 alone is
 * returned at once; otherwise the cache is asked, and only a miss is romanised and then added. For
 * a whole song, the kana test runs once, and its answer goes with each of the four texts, into the
 * romanisation and into the cache lookup alike.
 */
#include "text/Transliteration.h"

#include <cstdint>

#include "text/JapaneseText.h"
#include "text/Latin1Text.h"
#include "text/Romanisation.h"
#include "text/TransliterationCache.h"

namespace orvanta {

struct TTransliteration::TState {
    explicit TState(TTransliterationOptions options)
        : Romanisation(std::move(options.JapaneseDictionary)), Cache(options.CacheBytes) {}
    TRomanisation Romanisation;
    TTransliterationCache Cache;
};

TTransliteration::TTransliteration(TTransliterationOptions Options)
    : FState(std::make_unique<TState>(std::move(Options))) {}

TTransliteration::~TTransliteration() = default;

std::string TTransliteration::LibraryText(std::string_view Text, bool Japanese) const {
    if (std::optional<std::string> latin1 = Latin1Only(Text)) return std::move(*latin1);
    if (std::optional<std::string> cached = FState->Cache.Find(Text, Japanese)) return std::move(*cached);
    // No lock spans the lookup and the adding, so two threads may romanise the same text at once;
    // the cache then keeps the first result.
    std::string result = FState->Romanisation.Romanise(Text, Japanese);
    FState->Cache.Add(Text, Japanese, result);
    return result;
}

TLibraryTexts TTransliteration::LibraryTexts(const TSongTextViews& Texts) const {
    const bool japanese = IsJapaneseSong(Texts);
    return {LibraryText(Texts.Title, japanese), LibraryText(Texts.Artist, japanese), LibraryText(Texts.Album, japanese),
            LibraryText(Texts.Genre, japanese)};
}

bool TTransliteration::ReadsJapanese() const { return FState->Romanisation.ReadsJapanese(); }

std::size_t TTransliteration::CachedTexts() const { return FState->Cache.Entries(); }

const TTransliteration& ProgramTransliteration() {
    static const TTransliteration transliteration;
    return transliteration;
}

bool HoldsKana(std::string_view Text) {
    // Kana lie in U+3040 to U+30FF (lead byte E3) and, half-width, in U+FF66
    // to U+FF9D (lead byte EF): a text without either byte holds none.
    bool candidate = false;
    for (const char byte : Text) {
        const auto b = static_cast<std::uint8_t>(byte);
        if (b == 0xE3 || b == 0xEF) {
            candidate = true;
            break;
        }
    }
    if (!candidate) return false;
    // Both bytes also lead characters that are no kana, such as U+3001 (E3 80 81), so the decoded
    // code points decide.
    std::size_t i = 0;
    while (i < Text.size()) {
        const auto lead = static_cast<std::uint8_t>(Text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A sequence cut off by the text's end is not read. E3 81 82 gives 0x3000 | 0x40 | 0x02 =
        // U+3042, a hiragana.
        if (length == 3 && i + 3 <= Text.size()) {
            const char32_t c = (static_cast<char32_t>(lead & 0x0F) << 12) |
                               (static_cast<char32_t>(static_cast<std::uint8_t>(Text[i + 1]) & 0x3F) << 6) |
                               (static_cast<char32_t>(static_cast<std::uint8_t>(Text[i + 2]) & 0x3F));
            if (IsKana(static_cast<UChar32>(c))) return true;
        }
        i += length;
    }
    return false;
}

bool IsJapaneseSong(const TSongTextViews& Texts) {
    // One field with kana is enough: a title in Han alone counts as Japanese when the artist's
    // name holds kana. Kana in the genre alone do not count.
    return HoldsKana(Texts.Title) || HoldsKana(Texts.Artist) || HoldsKana(Texts.Album);
}

}  // namespace orvanta
