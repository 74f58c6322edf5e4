#pragma once
// The results of the transliteration, one per distinct text, so that the
// names a collection repeats (its artists, albums, genres) are written once.
// Bounded: when a new entry would pass the limit, the cache starts again
// empty. Any thread may look up and add at once.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orvanta {

class TTransliterationCache {
public:
    // What an entry costs besides its two texts: the map's node with its two
    // strings, its hash and link, the bucket's pointer and the allocator's
    // own bookkeeping, rounded up.
    static constexpr std::size_t EntryOverhead = 128;

    explicit TTransliterationCache(std::size_t MaxBytes) : FMaxBytes(MaxBytes) {}

    std::optional<std::string> Find(std::string_view Text, bool Japanese) const;
    void Add(std::string_view Text, bool Japanese, const std::string& Result);

    std::size_t Entries() const;
    std::size_t Bytes() const;

private:
    struct THash {
        using is_transparent = void;
        std::size_t operator()(std::string_view Text) const { return std::hash<std::string_view>{}(Text); }
    };
    using TMap = std::unordered_map<std::string, std::string, THash, std::equal_to<>>;

    mutable std::shared_mutex FLock;
    std::array<TMap, 2> FMaps;  // the texts of other songs, of Japanese ones
    std::size_t FBytes = 0;
    std::size_t FMaxBytes;
};

}  // namespace orvanta
