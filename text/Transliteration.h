#pragma once
// The one place where a text read as Unicode becomes the library's 8-bit
// (Latin-1) text, which the player shows. Characters of Latin-1 stay as they
// are; everything else is written in Latin letters: Cyrillic and Greek by
// their BGN/PCGN romanisations, Japanese by its own reading (MeCab with the IPA
// dictionary) in Hepburn, Han otherwise by its Mandarin reading, other scripts
// by ICU's Any-Latin; what has no Latin-1 form at all becomes "?".
//
// A text of Latin-1 alone is copied without touching ICU. Other results are
// cached per distinct text. Every call may come from any thread.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace orvanta {

// Debian's place of the IPA dictionary in UTF-8 (mecab-ipadic-utf8).
inline constexpr std::string_view IpaDictionaryFolder = "/var/lib/mecab/dic/ipadic-utf8";

struct TTransliterationOptions {
    // The folder of the MeCab dictionary that gives Japanese its reading.
    // Without a usable one there, Japanese is written as Any-Latin writes it.
    std::string JapaneseDictionary{IpaDictionaryFolder};
    // Most the cache holds, its entries' bookkeeping counted in; when a new
    // entry would pass it, the cache starts again empty.
    std::size_t CacheBytes = std::size_t{16} * 1024 * 1024;
};

// A song's texts as its tag holds them (UTF-8).
struct TSongTextViews {
    std::string_view Title;
    std::string_view Artist;
    std::string_view Album;
    std::string_view Genre;
};

// The same texts as the library keeps them (Latin-1).
struct TLibraryTexts {
    std::string Title;
    std::string Artist;
    std::string Album;
    std::string Genre;
};

class TTransliteration {
public:
    explicit TTransliteration(TTransliterationOptions Options = {});
    ~TTransliteration();
    TTransliteration(const TTransliteration&) = delete;
    TTransliteration& operator=(const TTransliteration&) = delete;

    // One text (valid UTF-8; anything invalid in it becomes "?"). Japanese:
    // the text belongs to a Japanese song, so its kana and Han are read the
    // Japanese way.
    std::string LibraryText(std::string_view Text, bool Japanese) const;

    // A song's four texts; the song is Japanese when its title, artist or
    // album holds kana (IsJapaneseSong).
    TLibraryTexts LibraryTexts(const TSongTextViews& Texts) const;

    // Whether the Japanese reading is there (the dictionary was found); loads
    // it on the first call.
    bool ReadsJapanese() const;

    // How many texts the cache holds now.
    std::size_t CachedTexts() const;

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

// The program's one transliteration, made on first use.
const TTransliteration& ProgramTransliteration();

// Whether a UTF-8 text holds a hiragana or katakana letter.
bool HoldsKana(std::string_view Text);

bool IsJapaneseSong(const TSongTextViews& Texts);

}  // namespace orvanta
