/*
 * Picks the spelling that most songs of a name row carry, counting the library's own name as a
 * candidate with Row.Plain songs.
 */
#include "browser/NameSpellings.h"

#include "browser/NameOrder.h"
#include "common/Utf8Text.h"

namespace orvanta {

std::string ShownSpelling(const TNameSpellings& Spellings, const TNameSpellings::TRow& Row, const std::string& Name) {
    const std::string name = Utf8FromLatin1(Name);
    std::string_view best = name;
    bool own = false;
    std::int64_t most = Row.Plain;
    for (std::uint32_t at = Row.First; at < Row.End; ++at) {
        const TNameSpellings::TCount& count = Spellings.Counts[at];
        const std::string_view text = Spellings.Text(count.Text);
        // With Plain 3 and counts of 4 and 4, the text that sorts first of the two is taken,
        // whichever is stored first.
        if (count.Songs > most || (count.Songs == most && CompareUtf8Names(text, best) < 0)) {
            best = text;
            most = count.Songs;
            own = true;
        }
    }
    return own ? std::string(best) : std::string();
}

}  // namespace orvanta
