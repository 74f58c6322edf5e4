#pragma once
// MeCab over the IPA dictionary: a Japanese text cut into its words, each with
// its pronunciation and part of speech. The model and its tagger are made
// once; each analysis has a lattice of its own, so analyses may run at once.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct mecab_model_t;
struct mecab_t;

namespace orvanta {

struct TJapaneseWord {
    std::string Surface;        // as the text writes it (UTF-8)
    std::string Pronunciation;  // in katakana; empty when the dictionary does not know the word
    std::string PartOfSpeech;   // the dictionary's first feature (助詞 for a particle)
    std::string Subclass;       // its second (接続助詞, ...)
};

class TJapaneseReading {
public:
    // Loads the dictionary of the folder; without a usable one (missing, not
    // in UTF-8), Available() is false.
    explicit TJapaneseReading(const std::string& DictionaryFolder);
    ~TJapaneseReading();
    TJapaneseReading(const TJapaneseReading&) = delete;
    TJapaneseReading& operator=(const TJapaneseReading&) = delete;

    bool Available() const { return FTagger != nullptr; }

    // The words of a UTF-8 text in their order; none when not Available().
    std::vector<TJapaneseWord> Words(std::string_view Text) const;

private:
    struct TModelDeleter {
        void operator()(mecab_model_t* Model) const;
    };
    struct TTaggerDeleter {
        void operator()(mecab_t* Tagger) const;
    };
    std::unique_ptr<mecab_model_t, TModelDeleter> FModel;
    std::unique_ptr<mecab_t, TTaggerDeleter> FTagger;
};

}  // namespace orvanta
