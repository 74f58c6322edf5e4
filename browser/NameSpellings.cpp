#include "browser/NameSpellings.h"

#include "browser/NameOrder.h"
#include "common/Utf8Text.h"

namespace orvanta {

std::string ShownSpelling(const TNameSpellings& Spellings, const std::string& Name) {
    std::string name = Utf8FromLatin1(Name);
    const std::string* best = &name;
    std::int64_t most = Spellings.Plain;
    for (const auto& [text, songs] : Spellings.Texts) {
        if (songs > most || (songs == most && CompareUtf8Names(text, *best) < 0)) {
            best = &text;
            most = songs;
        }
    }
    return best == &name ? std::string() : *best;
}

}  // namespace orvanta
