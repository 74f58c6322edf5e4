#include "browser/NameOrder.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>

#include "text/Collation.h"

namespace orvanta {

namespace {

// Eight bytes of Key from Depth on as one number, most significant first,
// zeros past its end.
std::uint64_t ChunkAt(std::string_view Key, std::size_t Depth) {
    if (Depth + 8 <= Key.size()) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, Key.data() + Depth, 8);
        return __builtin_bswap64(chunk);
    }
    std::uint64_t chunk = 0;
    for (std::size_t at = Depth; at < Depth + 8; ++at)
        chunk = (chunk << 8) | (at < Key.size() ? static_cast<unsigned char>(Key[at]) : 0u);
    return chunk;
}

struct TEntry {
    std::uint64_t Chunk;  // eight bytes of the name's key, at the depth its run has reached
    std::int32_t Index;
};

// Sorts Entries by their keys (KeyOf of an index, compared as byte strings),
// then by their names (NameOf), then by index. Keys that differ only in
// trailing zeros count as alike: collation keys hold one zero, at their ends,
// and names that are their own keys are ordered by the names anyway.
// Eight bytes at a time: the entries are sorted by the first eight bytes of
// their keys, each run of equal bytes by the next eight, and so on, so that
// each key is read only as far as it differs from its neighbours, without a
// comparison of whole keys.
template <class TKeyOf, class TNameOf>
void SortByKeys(std::vector<TEntry>& Entries, const TKeyOf& KeyOf, const TNameOf& NameOf) {
    struct TRun {
        std::size_t Begin, End, Depth;
    };
    for (TEntry& entry : Entries) entry.Chunk = ChunkAt(KeyOf(entry.Index), 0);
    std::vector<TRun> runs{{0, Entries.size(), 0}};
    while (!runs.empty()) {
        const TRun run = runs.back();
        runs.pop_back();
        const auto first = Entries.begin() + static_cast<std::ptrdiff_t>(run.Begin);
        const auto last = Entries.begin() + static_cast<std::ptrdiff_t>(run.End);
        std::sort(first, last, [](const TEntry& a, const TEntry& b) { return a.Chunk < b.Chunk; });
        for (auto begin = first; begin != last;) {
            auto end = begin + 1;
            while (end != last && end->Chunk == begin->Chunk) ++end;
            if (end - begin > 1) {
                // Keys that go on past these bytes are told apart by the next
                // ones; keys that all ended here are alike, their names decide.
                const std::size_t depth = run.Depth + 8;
                const bool longer =
                    std::any_of(begin, end, [&](const TEntry& e) { return KeyOf(e.Index).size() > depth; });
                if (longer) {
                    for (auto entry = begin; entry != end; ++entry) entry->Chunk = ChunkAt(KeyOf(entry->Index), depth);
                    runs.push_back({static_cast<std::size_t>(begin - Entries.begin()),
                                    static_cast<std::size_t>(end - Entries.begin()), depth});
                } else {
                    std::sort(begin, end, [&](const TEntry& a, const TEntry& b) {
                        const int names = NameOf(a.Index).compare(NameOf(b.Index));
                        return names != 0 ? names < 0 : a.Index < b.Index;
                    });
                }
            }
            begin = end;
        }
    }
}

// The collation keys of Count names, in one pool per stretch of names, each
// made on a thread of its own: the keys cost more than the rest of a list of
// a million songs' albums together. Names in UTF-8 where Utf8 says so.
class TCollationKeys {
public:
    template <class TNameOf>
    TCollationKeys(const TCollation& Collation, std::size_t Count, std::size_t NameBytes, bool Utf8,
                   const TNameOf& NameOf) {
        // Threads only where they save more than they cost to start.
        constexpr std::size_t NamesPerThread = 16384;
        const std::size_t threads = std::clamp<std::size_t>(
            std::min<std::size_t>(Count / NamesPerThread, std::thread::hardware_concurrency()), 1, 4);
        FPerStretch = std::max<std::size_t>(1, (Count + threads - 1) / threads);
        FStretches.resize(threads);
        const auto make = [&](const TCollation& collation, TStretch& stretch, std::size_t first) {
            const std::size_t last = std::min(Count, first + FPerStretch);
            // Latin letters take about two bytes of key each.
            stretch.Keys.reserve(NameBytes * 2 / threads + (last - first) * 8);
            stretch.Ends.reserve(last - first);
            for (std::size_t index = first; index < last; ++index) {
                const std::string_view name = NameOf(static_cast<std::int32_t>(index));
                if (Utf8)
                    collation.AppendCollationKeyOfUtf8(stretch.Keys, name);
                else
                    collation.AppendCollationKey(stretch.Keys, name);
                stretch.Ends.push_back(stretch.Keys.size());
            }
        };
        std::vector<std::exception_ptr> failures(threads);
        {
            std::vector<std::jthread> workers;
            std::size_t started = 1;  // the stretches after the first that have a thread
            try {
                for (; started < threads; ++started)
                    workers.emplace_back([&, stretch = started] {
                        try {
                            make(*Collation.Copy(), FStretches[stretch], stretch * FPerStretch);
                        } catch (...) {
                            failures[stretch] = std::current_exception();
                        }
                    });
            } catch (const std::system_error&) {
                // No thread to be had: this one makes the rest.
            }
            make(Collation, FStretches[0], 0);
            for (std::size_t stretch = started; stretch < threads; ++stretch)
                make(Collation, FStretches[stretch], stretch * FPerStretch);
        }
        for (const std::exception_ptr& failure : failures)
            if (failure) std::rethrow_exception(failure);
    }

    std::string_view operator()(std::int32_t Index) const {
        const auto index = static_cast<std::size_t>(Index);
        const TStretch& stretch = FStretches[index / FPerStretch];
        const std::size_t at = index % FPerStretch;
        const std::size_t start = at == 0 ? 0 : stretch.Ends[at - 1];
        return std::string_view(stretch.Keys).substr(start, stretch.Ends[at] - start);
    }

private:
    struct TStretch {
        std::string Keys;
        std::vector<std::size_t> Ends;
    };
    std::size_t FPerStretch = 1;
    std::vector<TStretch> FStretches;
};

// The order of Count names, NameOf giving each: under the bytes' order the
// names are their own keys.
template <class TNameOf>
std::vector<std::int32_t> OrderOf(std::size_t Count, std::size_t NameBytes, bool Utf8, const TNameOf& NameOf) {
    const TCollation& collation = TCollation::Current();
    std::vector<TEntry> entries(Count);
    for (std::size_t index = 0; index < Count; ++index) entries[index].Index = static_cast<std::int32_t>(index);
    if (collation.ByteOrder()) {
        SortByKeys(entries, NameOf, NameOf);
    } else {
        const TCollationKeys keys(collation, Count, NameBytes, Utf8, NameOf);
        SortByKeys(entries, keys, NameOf);
    }
    std::vector<std::int32_t> order(Count);
    for (std::size_t place = 0; place < Count; ++place) order[place] = entries[place].Index;
    return order;
}

}  // namespace

void TNamePool::Add(std::string_view Name) {
    FBytes += Name;
    FEnds.push_back(FBytes.size());
}

int CompareNames(std::string_view A, std::string_view B) { return TCollation::Current().Compare(A, B); }

std::vector<std::int32_t> OrderOfNames(const std::vector<std::string>& Names) {
    std::size_t bytes = 0;
    for (const std::string& name : Names) bytes += name.size();
    return OrderOf(Names.size(), bytes, false,
                   [&](std::int32_t index) { return std::string_view(Names[static_cast<std::size_t>(index)]); });
}

std::vector<std::int32_t> OrderOfNames(const TNamePool& Names) {
    return OrderOf(Names.Count(), Names.Bytes(), false,
                   [&](std::int32_t index) { return Names[static_cast<std::size_t>(index)]; });
}

int CompareUtf8Names(std::string_view A, std::string_view B) { return TCollation::Current().CompareUtf8(A, B); }

std::vector<std::int32_t> OrderOfUtf8Names(const std::vector<std::string>& Names) {
    std::size_t bytes = 0;
    for (const std::string& name : Names) bytes += name.size();
    return OrderOf(Names.size(), bytes, true,
                   [&](std::int32_t index) { return std::string_view(Names[static_cast<std::size_t>(index)]); });
}

void SortNames(std::vector<std::string>& Names) {
    const std::vector<std::int32_t> order = OrderOfNames(Names);
    std::vector<std::string> sorted;
    sorted.reserve(Names.size());
    for (const std::int32_t index : order) sorted.push_back(std::move(Names[static_cast<std::size_t>(index)]));
    Names = std::move(sorted);
}

}  // namespace orvanta
