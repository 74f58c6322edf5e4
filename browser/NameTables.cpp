/*
 * Reads the genre, artist and album tables into lists that answer lookups by id, by index and by
 * sorted place. ReadNameTables adds each row with the spelling chosen for it, then calls Finish,
 * which builds the id index, the order and the ranks from the rows gathered. IndexOf, RankOf and
 * InOrder depend on that step, and a row added later needs Finish again.
 */
#include "browser/NameTables.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "browser/NameOrder.h"
#include "browser/NameSpellings.h"
#include "common/Utf8Text.h"
#include "database/TagTexts.h"
#include "database/sqlite3dll.h"

namespace orvanta {

void TNameList::Add(std::int64_t Id, std::string Name, std::string_view Shown) {
    if (!Shown.empty()) {
        // Only the end of each text is kept, as its start is the end of the one before. With "ab"
        // for row 0 and "xyz" for row 4, FShown holds (0, 2) and (4, 5), so Shown(4) takes 3 bytes
        // from offset 2. Entries are appended by rising index, which the binary search in Shown
        // relies on.
        FShownTexts += Shown;
        FShown.emplace_back(static_cast<std::int32_t>(FNames.size()), static_cast<std::uint32_t>(FShownTexts.size()));
    }
    FIds.push_back(Id);
    FNames.push_back(std::move(Name));
}

std::string_view TNameList::Shown(int Index) const {
    if (FShown.empty()) return {};
    const auto found = std::lower_bound(FShown.begin(), FShown.end(), Index,
                                        [](const auto& entry, int index) { return entry.first < index; });
    if (found == FShown.end() || found->first != Index) return {};
    const std::uint32_t start = found == FShown.begin() ? 0 : std::prev(found)->second;
    return std::string_view(FShownTexts).substr(start, found->second - start);
}

void TNameList::Finish() {
    // Dense where the ids are: up to twice the rows and a margin, which name
    // tables that only ever had rows added stay within.
    const std::int64_t dense_limit = 2 * static_cast<std::int64_t>(FIds.size()) + 1024;
    // Three rows with ids 1, 2 and 5000 give a limit of 1030 and a highest of 2: FDense gets 3
    // slots and 5000 goes to FSparse. With no id in range, -1 leaves FDense empty.
    std::int64_t highest = -1;
    for (const std::int64_t id : FIds)
        if (id >= 0 && id < dense_limit) highest = std::max(highest, id);
    FDense.assign(static_cast<std::size_t>(highest + 1), -1);
    FSparse.clear();
    for (int index = 0; index < Count(); ++index) {
        const std::int64_t id = FIds[static_cast<std::size_t>(index)];
        if (id >= 0 && id < dense_limit) {
            std::int32_t& slot = FDense[static_cast<std::size_t>(id)];
            if (slot < 0) slot = index;
        } else {
            FSparse.emplace_back(id, index);
        }
    }
    // Stable: of a repeated id the first row stays first and is found.
    std::stable_sort(FSparse.begin(), FSparse.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    FShownTexts.shrink_to_fit();
    // Ordered by the texts shown: all the library's names, unless some are
    // shown in their songs' own spelling.
    if (FShown.empty()) {
        FInOrder = OrderOfNames(FNames);
    } else {
        // Names without a text of their own are converted to UTF-8, since one sort cannot compare
        // two encodings.
        std::vector<std::string> shown;
        shown.reserve(FNames.size());
        for (int index = 0; index < Count(); ++index) {
            const std::string_view own = Shown(index);
            shown.push_back(own.empty() ? Utf8FromLatin1(Name(index)) : std::string(own));
        }
        FInOrder = OrderOfUtf8Names(shown);
    }
    // The inverse of FInOrder: an order of {2, 0, 1} gives the ranks {1, 2, 0}.
    FRanks.assign(FNames.size(), 0);
    for (std::size_t place = 0; place < FInOrder.size(); ++place)
        FRanks[static_cast<std::size_t>(FInOrder[place])] = static_cast<std::int32_t>(place);
}

int TNameList::IndexOf(std::int64_t Id) const {
    // A slot of -1 already means no row; negative ids and those past the end of FDense are looked
    // for in FSparse.
    if (Id >= 0 && static_cast<std::uint64_t>(Id) < FDense.size()) return FDense[static_cast<std::size_t>(Id)];
    const auto found = std::lower_bound(FSparse.begin(), FSparse.end(), Id,
                                        [](const auto& entry, std::int64_t id) { return entry.first < id; });
    return found != FSparse.end() && found->first == Id ? found->second : -1;
}

const TNameList& TNameTables::Of(TNameTable Table) const {
    switch (Table) {
        case TNameTable::Album: return Albums;
        case TNameTable::Artist: return Artists;
        case TNameTable::Genre: break;
    }
    return Genres;
}

TNameList& TNameTables::Of(TNameTable Table) {
    // The cast is sound because this overload runs on a non-const object.
    return const_cast<TNameList&>(static_cast<const TNameTables&>(*this).Of(Table));
}

TNameTables ReadNameTables(TSqliteDatabase& Database) {
    TNameTables tables;
    // A library of Latin-1 names alone reads nothing more.
    std::array<TNameSpellings, 3> spellings;
    if (HoldsTagTexts(Database)) spellings = ReadNameSpellings(Database);
    for (const TNameTable table : {TNameTable::Genre, TNameTable::Artist, TNameTable::Album}) {
        TNameList& list = tables.Of(table);
        const TNameSpellings& spelled = spellings[static_cast<std::size_t>(table)];
        auto rows = Database.OpenQuery("SELECT id, Name FROM " + NameTableName(table));
        for (; !rows->AtEnd(); rows->NextRow()) {
            const std::int64_t id = rows->ColumnInteger(0);
            std::string name = rows->ColumnText(1);
            const TNameSpellings::TRow* row = spelled.Rows.empty() ? nullptr : spelled.Find(id);
            std::string shown = row == nullptr ? std::string() : ShownSpelling(spelled, *row, name);
            // The name is moved only here, after ShownSpelling has read it.
            list.Add(id, std::move(name), shown);
        }
        list.Finish();
    }
    return tables;
}

}  // namespace orvanta
