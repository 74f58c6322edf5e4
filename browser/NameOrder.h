#pragma once
// The one order of the genre list, decided here for every view of it: the
// window and the terminal program show the entries in the positions the
// browser gives them.

#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// Below 0 when A comes before B: the collation of the user's locale
// (LC_COLLATE) over the names read as Latin-1, the library's character set, so
// that "étude" sorts among the e's under a UTF-8 locale; case counts. Names the
// locale collates alike are ordered by their bytes.
int CompareNames(std::string_view A, std::string_view B);

// Names in that order; equal names keep their order.
void SortNames(std::vector<std::string>& Names);

}  // namespace orvanta
