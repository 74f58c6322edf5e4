#pragma once
// The one order of names, decided here for every view of them: the window's
// name lists and song list and the terminal program's name lists show names
// in the places this gives them. It is the locale's collation
// (text/Collation.h) over the names read as Latin-1, the library's character
// set, so that "étude" sorts among the e's and "Genre 9" before "Genre 10";
// names collated alike are ordered by their bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// Names held in one pool of bytes: a name table of 100,000 rows in a few
// allocations rather than one a name.
class TNamePool {
public:
    void Add(std::string_view Name);
    std::size_t Count() const { return FEnds.size(); }
    std::size_t Bytes() const { return FBytes.size(); }
    std::string_view operator[](std::size_t Index) const {
        const std::size_t start = Index == 0 ? 0 : FEnds[Index - 1];
        return std::string_view(FBytes).substr(start, FEnds[Index] - start);
    }

private:
    std::string FBytes;
    std::vector<std::size_t> FEnds;
};

// Below 0 when A comes before B; 0 only for equal names.
int CompareNames(std::string_view A, std::string_view B);

// Names in that order; equal names keep their order.
void SortNames(std::vector<std::string>& Names);

// The indexes of Names in that order (equal names by index).
std::vector<std::int32_t> OrderOfNames(const std::vector<std::string>& Names);
std::vector<std::int32_t> OrderOfNames(const TNamePool& Names);

// The same for names in UTF-8, the texts shown of names that songs spell in
// another script among the others: a Latin-1 name has its place in either form.
int CompareUtf8Names(std::string_view A, std::string_view B);
std::vector<std::int32_t> OrderOfUtf8Names(const std::vector<std::string>& Names);

}  // namespace orvanta
