/*
 * Keeps two maps, chosen by the Japanese flag, under one reader-writer lock and one byte count:
 * lookups share the lock, adding holds it alone.
 */
#include "text/TransliterationCache.h"

#include <mutex>

namespace orvanta {

std::optional<std::string> TTransliterationCache::Find(std::string_view Text, bool Japanese) const {
    const std::shared_lock lock(FLock);
    const TMap& map = FMaps[Japanese ? 1 : 0];
    const auto found = map.find(Text);
    if (found == map.end()) return std::nullopt;
    return found->second;
}

void TTransliterationCache::Add(std::string_view Text, bool Japanese, const std::string& Result) {
    const std::size_t cost = Text.size() + Result.size() + EntryOverhead;
    // Such an entry would not fit even an empty cache, so the others are not thrown away for it.
    if (cost > FMaxBytes) return;
    const std::unique_lock lock(FLock);
    TMap& map = FMaps[Japanese ? 1 : 0];
    // Another thread may have added the text since the caller's lookup; counting it twice would
    // make FBytes too large.
    if (map.find(Text) != map.end()) return;
    if (FBytes + cost > FMaxBytes) {
        for (TMap& each : FMaps) TMap().swap(each);  // frees the buckets too
        FBytes = 0;
    }
    map.emplace(std::string(Text), Result);
    FBytes += cost;
}

std::size_t TTransliterationCache::Entries() const {
    const std::shared_lock lock(FLock);
    return FMaps[0].size() + FMaps[1].size();
}

std::size_t TTransliterationCache::Bytes() const {
    const std::shared_lock lock(FLock);
    return FBytes;
}

}  // namespace orvanta
