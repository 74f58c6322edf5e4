#pragma once
// Which text a name list shows for a name row whose songs spell it in their
// tags otherwise: two names that the player spells alike (王菲 and 王飛, both
// "Wang Fei") are one row of the library, and its entry shows the name that
// most of its songs carry (a song whose tag holds the row's Latin-1 name
// carries that one); on a tie, the first in the one order of names. Each song
// still shows its own.

#include <string>

#include "database/TagTexts.h"

namespace orvanta {

// The text shown for the row Row of Spellings, whose name is Name (Latin-1),
// in UTF-8; empty when that is the name itself.
std::string ShownSpelling(const TNameSpellings& Spellings, const TNameSpellings::TRow& Row, const std::string& Name);

}  // namespace orvanta
