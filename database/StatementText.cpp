#include "database/StatementText.h"

#include <mutex>
#include <unordered_set>

namespace orvanta {

TStatementText operator+(const TStatementText& Head, const TStatementText& Tail) {
    std::string joined;
    joined.reserve(Head.Text().size() + Tail.Text().size());
    joined.append(Head.Text()).append(Tail.Text());
    // The browser joins on the main thread while an export joins on its worker.
    static std::mutex mutex;
    // Node-based: a text stays where it is when the set grows.
    static std::unordered_set<std::string> texts;
    const std::lock_guard lock(mutex);
    return TStatementText(*texts.insert(std::move(joined)).first, TStatementText::TJoined{});
}

}  // namespace orvanta
