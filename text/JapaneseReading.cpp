/*
 * Cuts Japanese text into words with MeCab. The constructor checks the dictionary step by step and
 * makes the tagger last, so a failure at any step leaves FTagger null, which is what Available()
 * tests. Words then parses with the shared model and tagger but a lattice of its own, and copies
 * what it needs out of the nodes before the lattice goes.
 */
#include "text/JapaneseReading.h"

#include <mecab.h>

#include <strings.h>
#include <cstddef>
#include <filesystem>

namespace orvanta {

namespace {

struct TLatticeDeleter {
    void operator()(mecab_lattice_t* lattice) const { mecab_lattice_destroy(lattice); }
};

// The comma-separated features of a node: part of speech, its subclasses,
// inflection, base form, reading and pronunciation in the IPA dictionary.
std::vector<std::string_view> Features(const char* feature) {
    std::vector<std::string_view> fields;
    const std::string_view all(feature);
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = all.find(',', start);
        // Empty fields are kept, so positions hold: "a,,b" gives "a", "", "b". Even an empty
        // feature gives one field, so features[0] is there to read. The views point into the
        // node's string.
        fields.push_back(all.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

constexpr std::size_t PronunciationField = 8;

}  // namespace

void TJapaneseReading::TModelDeleter::operator()(mecab_model_t* Model) const { mecab_model_destroy(Model); }
void TJapaneseReading::TTaggerDeleter::operator()(mecab_t* Tagger) const { mecab_destroy(Tagger); }

TJapaneseReading::TJapaneseReading(const std::string& DictionaryFolder) {
    std::error_code error;
    // With an error code given, a path that cannot be examined counts as missing instead of
    // throwing.
    if (!std::filesystem::is_regular_file(std::filesystem::path(DictionaryFolder) / "sys.dic", error)) return;
    // An empty resource file: the dictionary named here, not whatever a
    // mecabrc of the system or the user would choose.
    const std::string arguments = "-r /dev/null -d " + DictionaryFolder;
    FModel.reset(mecab_model_new2(arguments.c_str()));
    if (!FModel) return;
    const mecab_dictionary_info_t* info = mecab_model_dictionary_info(FModel.get());
    if (info == nullptr || info->charset == nullptr ||
        (strcasecmp(info->charset, "utf-8") != 0 && strcasecmp(info->charset, "utf8") != 0)) {
        FModel.reset();
        return;
    }
    FTagger.reset(mecab_model_new_tagger(FModel.get()));
}

// Members go in reverse order of declaration, so the tagger is destroyed before the model it came
// from.
TJapaneseReading::~TJapaneseReading() = default;

std::vector<TJapaneseWord> TJapaneseReading::Words(std::string_view Text) const {
    std::vector<TJapaneseWord> words;
    if (!Available()) return words;
    const std::unique_ptr<mecab_lattice_t, TLatticeDeleter> lattice(mecab_model_new_lattice(FModel.get()));
    if (!lattice) return words;
    mecab_lattice_set_sentence2(lattice.get(), Text.data(), Text.size());
    if (mecab_parse_lattice(FTagger.get(), lattice.get()) == 0) return words;
    for (const mecab_node_t* node = mecab_lattice_get_bos_node(lattice.get()); node != nullptr; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE || node->length == 0) continue;
        const std::vector<std::string_view> features = Features(node->feature);
        TJapaneseWord word;
        // The surface points into the sentence and has no terminating zero, so the length must
        // bound the copy.
        word.Surface.assign(node->surface, node->length);
        word.PartOfSpeech = features[0];
        if (features.size() > 1) word.Subclass = features[1];
        // An unknown word's features come from its guessed class, not from an entry of its own, so
        // its pronunciation stays empty.
        if (node->stat != MECAB_UNK_NODE && features.size() > PronunciationField &&
            features[PronunciationField] != "*") {
            word.Pronunciation = features[PronunciationField];
        }
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace orvanta
