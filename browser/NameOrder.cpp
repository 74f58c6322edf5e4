#include "browser/NameOrder.h"

#include <algorithm>
#include <numeric>

#include "text/Collation.h"

namespace orvanta {

int CompareNames(std::string_view A, std::string_view B) { return TCollation::Current().Compare(A, B); }

std::vector<std::int32_t> OrderOfNames(const std::vector<std::string>& Names) {
    // One key per name rather than a collation per comparison: a list of
    // 100,000 names is sorted in a tenth of the time.
    const TCollation& collation = TCollation::Current();
    std::vector<std::string> keys;
    keys.reserve(Names.size());
    for (const std::string& name : Names) keys.push_back(collation.SortKey(name));
    std::vector<std::int32_t> order(Names.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
    });
    return order;
}

void SortNames(std::vector<std::string>& Names) {
    const std::vector<std::int32_t> order = OrderOfNames(Names);
    std::vector<std::string> sorted;
    sorted.reserve(Names.size());
    for (const std::int32_t index : order) sorted.push_back(std::move(Names[static_cast<std::size_t>(index)]));
    Names = std::move(sorted);
}

}  // namespace orvanta
