#include "browser/SongSetLoad.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <numeric>

#include "browser/NameLookups.h"
#include "database/NameRows.h"
#include "database/SqliteStatement.h"
#include "database/TagTexts.h"
#include "database/sqlite3dll.h"

namespace orvanta {

namespace {

constexpr TStatementText kSongFields = "SELECT id, Album, Artist, Genre, Track, Length, Name FROM Songs";

// The songs of a choice: each of the three parameters is a name's id or NULL
// for no choice, and a column that is not chosen is not compared, so that
// SQLite takes the index of a column that is.
enum : unsigned { kByGenre = 1, kByArtist = 2, kByAlbum = 4 };
constexpr std::array<TStatementText, 8> kWhere = {
    "",
    " WHERE Genre = ?1 AND ?2 IS NULL AND ?3 IS NULL",
    " WHERE ?1 IS NULL AND Artist = ?2 AND ?3 IS NULL",
    " WHERE Genre = ?1 AND Artist = ?2 AND ?3 IS NULL",
    " WHERE ?1 IS NULL AND ?2 IS NULL AND Album = ?3",
    " WHERE Genre = ?1 AND ?2 IS NULL AND Album = ?3",
    " WHERE ?1 IS NULL AND Artist = ?2 AND Album = ?3",
    " WHERE Genre = ?1 AND Artist = ?2 AND Album = ?3",
};

// The choice's names as ids; a name that no row has gives 0, which no row
// has either, so that it chooses no song.
struct TChosenIds {
    unsigned Mask = 0;
    TSqlValue Genre, Artist, Album;
};

TChosenIds ChosenIds(TSqliteDatabase& Database, const TSongChoice& Choice) {
    TChosenIds ids;
    const auto resolve = [&](TNameTable table, unsigned bit, TSqlValue& value) {
        if (!Choice.Of(table)) return;
        ids.Mask |= bit;
        value = std::int64_t{FindNameId(Database, table, *Choice.Of(table))};
    };
    resolve(TNameTable::Genre, kByGenre, ids.Genre);
    resolve(TNameTable::Artist, kByArtist, ids.Artist);
    resolve(TNameTable::Album, kByAlbum, ids.Album);
    return ids;
}

std::unique_ptr<TSqliteQueryResults> OpenChosen(TSqliteDatabase& Database, const TStatementText& Select,
                                                const TChosenIds& Ids, const TStatementText& Rest = "") {
    if (Ids.Mask == 0) return Database.OpenQuery(Select + Rest);
    return Database.OpenQuery(Select + kWhere[Ids.Mask] + Rest, {Ids.Genre, Ids.Artist, Ids.Album});
}

// Reads a read transaction's worth of statements as one picture of the
// library, so that the rows and their order agree.
class TReadTransaction {
public:
    explicit TReadTransaction(TSqliteDatabase& Database) : FDatabase(Database) { Database.RunStatement("BEGIN"); }
    ~TReadTransaction() {
        try {
            FDatabase.RunStatement("COMMIT");
        } catch (...) {
            // Only read: nothing is lost when the connection closes it.
        }
    }
    TReadTransaction(const TReadTransaction&) = delete;
    TReadTransaction& operator=(const TReadTransaction&) = delete;

private:
    TSqliteDatabase& FDatabase;
};

std::int32_t IndexOfName(const TNameTables& Names, TNameTable Table, std::int64_t Id) {
    return Names.Of(Table).IndexOf(Id);
}

// The song of each id, to place the ids of the ordered statement: by a table
// indexed by id where the ids are dense and distinct, as the table's key
// makes them (one look a song), else by a search of the songs sorted by id,
// where an id given twice (a table without its key) finds its next song
// each time. -1 for an id that no song has.
std::function<int(std::int64_t)> SongsById(const TSongSet& Set) {
    const int songs = Set.Count();
    const std::int64_t dense_limit = 2 * static_cast<std::int64_t>(songs) + 1024;
    std::int64_t highest = -1;
    bool dense = true;
    for (int song = 0; song < songs && dense; ++song) {
        const std::int64_t id = Set.Id(song);
        dense = id >= 0 && id < dense_limit;
        highest = std::max(highest, id);
    }
    auto song_of_id = std::make_shared<std::vector<std::int32_t>>();
    if (dense) song_of_id->assign(static_cast<std::size_t>(highest + 1), -1);
    for (int song = 0; song < songs && dense; ++song) {
        std::int32_t& slot = (*song_of_id)[static_cast<std::size_t>(Set.Id(song))];
        dense = slot < 0;
        slot = song;
    }
    if (dense)
        return [song_of_id](std::int64_t id) {
            return id >= 0 && static_cast<std::size_t>(id) < song_of_id->size()
                       ? (*song_of_id)[static_cast<std::size_t>(id)]
                       : -1;
        };
    auto by_id = std::make_shared<std::vector<std::pair<std::int64_t, std::int32_t>>>();
    by_id->reserve(static_cast<std::size_t>(songs));
    for (int song = 0; song < songs; ++song) by_id->emplace_back(Set.Id(song), song);
    std::stable_sort(by_id->begin(), by_id->end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto taken = std::make_shared<std::vector<bool>>(by_id->size(), false);
    return [by_id, taken](std::int64_t id) {
        auto found = std::lower_bound(by_id->begin(), by_id->end(), id,
                                      [](const auto& entry, std::int64_t wanted) { return entry.first < wanted; });
        for (; found != by_id->end() && found->first == id; ++found) {
            const auto place = static_cast<std::size_t>(found - by_id->begin());
            if ((*taken)[place]) continue;
            (*taken)[place] = true;
            return static_cast<int>(found->second);
        }
        return -1;
    };
}

// Up to this many songs have their own texts looked up one by one; a larger
// set reads the table through.
constexpr int kLookedUpSongs = 4096;

// The tags' own texts of the set's songs; false when Stop was requested.
bool ReadTagTexts(TSqliteDatabase& Database, TSongSet& Set, const std::stop_token& Stop) {
    // A library of Latin-1 texts alone costs these two small statements.
    if (Set.Count() == 0 || !HoldsTagTexts(Database)) return true;
    if (Set.Count() <= kLookedUpSongs) {
        TTagTextLookup lookup(Database);
        for (int song = 0; song < Set.Count(); ++song) Set.AddTagTexts(song, lookup.Of(Set.Id(song)));
    } else {
        // Both by id, as a set read from the table in its order is: one walk
        // through both, without a table of the songs by id.
        bool ascending = true;
        for (int song = 1; song < Set.Count() && ascending; ++song) ascending = Set.Id(song - 1) < Set.Id(song);
        const std::function<int(std::int64_t)> song_of =
            ascending ? std::function<int(std::int64_t)>() : SongsById(Set);
        int next = 0;
        int read = 0;
        bool stopped = false;
        ForEachSongTagTexts(Database, [&](std::int64_t id, const TSongTagTexts& texts) {
            if ((read++ & 4095) == 0 && Stop.stop_requested()) stopped = true;
            if (stopped) return;
            if (!ascending) {
                if (const int song = song_of(id); song >= 0) Set.AddTagTexts(song, texts);
                return;
            }
            while (next < Set.Count() && Set.Id(next) < id) ++next;
            if (next < Set.Count() && Set.Id(next) == id) Set.AddTagTexts(next, texts);
        });
        if (stopped) return false;
    }
    Set.FinishTagTexts();
    return true;
}

}  // namespace

std::unique_ptr<TSongSet> ReadSongSet(TSqliteDatabase& Database, const TSongChoice& Choice,
                                      std::shared_ptr<const TNameTables> Names, const std::stop_token& Stop) {
    const TNameTables& names = *Names;
    auto set = std::make_unique<TSongSet>(std::move(Names));
    const TReadTransaction reading(Database);
    const TChosenIds ids = ChosenIds(Database, Choice);
    const auto count = static_cast<std::size_t>(
        std::max<std::int64_t>(0, OpenChosen(Database, "SELECT COUNT(*) FROM Songs", ids)->ColumnInteger(0)));
    set->Reserve(count, 0);
    constexpr int kSampleSongs = 1024;
    {
        auto rows = OpenChosen(Database, kSongFields, ids);
        for (int read = 0; !rows->AtEnd(); rows->NextRow(), ++read) {
            if ((read & 4095) == 0 && Stop.stop_requested()) return nullptr;
            // The texts' room from those of the first songs, with a margin.
            if (read == kSampleSongs && count > kSampleSongs)
                set->Reserve(count, set->TextBytes() / kSampleSongs * count / 8 * 9);
            set->Add(rows->ColumnInteger(0), IndexOfName(names, TNameTable::Album, rows->ColumnInteger(1)),
                     IndexOfName(names, TNameTable::Artist, rows->ColumnInteger(2)),
                     IndexOfName(names, TNameTable::Genre, rows->ColumnInteger(3)), rows->ColumnText(4),
                     rows->ColumnInteger(5), rows->ColumnText(6));
        }
    }
    set->ShrinkToFit();
    const int songs = set->Count();
    std::vector<std::int32_t> order;
    order.reserve(static_cast<std::size_t>(songs));
    std::vector<bool> placed(static_cast<std::size_t>(songs), false);
    {
        const std::function<int(std::int64_t)> song_of = SongsById(*set);
        auto ordered = OpenChosen(Database, "SELECT id FROM Songs", ids, " ORDER BY Name, id");
        for (int read = 0; !ordered->AtEnd(); ordered->NextRow(), ++read) {
            if ((read & 4095) == 0 && Stop.stop_requested()) return nullptr;
            const int song = song_of(ordered->ColumnInteger(0));
            if (song < 0 || placed[static_cast<std::size_t>(song)]) continue;
            placed[static_cast<std::size_t>(song)] = true;
            order.push_back(song);
        }
    }
    for (std::size_t song = 0; song < placed.size(); ++song)
        if (!placed[song]) order.push_back(static_cast<std::int32_t>(song));
    set->SetFirstOrder(std::move(order));
    if (!ReadTagTexts(Database, *set, Stop)) return nullptr;
    return set;
}

std::unique_ptr<TSongSet> ReadFirstSongs(TSqliteDatabase& Database, const TSongChoice& Choice, int Limit) {
    const TChosenIds ids = ChosenIds(Database, Choice);
    struct TRead {
        std::int64_t Id, Album, Artist, Genre, Length;
        std::string Track, Title;
    };
    std::vector<TRead> read;
    {
        auto rows = ids.Mask == 0
                        ? Database.OpenQuery(kSongFields + " ORDER BY Name, id LIMIT ?", {std::int64_t{Limit}})
                        : Database.OpenQuery(kSongFields + kWhere[ids.Mask] + " ORDER BY Name, id LIMIT ?4",
                                             {ids.Genre, ids.Artist, ids.Album, std::int64_t{Limit}});
        for (; !rows->AtEnd(); rows->NextRow())
            read.push_back({rows->ColumnInteger(0), rows->ColumnInteger(1), rows->ColumnInteger(2),
                            rows->ColumnInteger(3), rows->ColumnInteger(5), rows->ColumnText(4), rows->ColumnText(6)});
    }
    // Only the names these songs show, as the browser's lookups find them.
    auto names = std::make_shared<TNameTables>();
    TNameLookups lookups(Database);
    std::array<std::map<std::int64_t, std::int32_t>, 3> indexes;
    const auto name_index = [&](TNameTable table, std::int64_t id) {
        auto& index = indexes[static_cast<std::size_t>(table)];
        const auto [place, added] = index.try_emplace(id, names->Of(table).Count());
        if (added) {
            const auto id32 = static_cast<std::int32_t>(id);
            const std::string_view name = table == TNameTable::Album    ? lookups.AlbumName(id32)
                                          : table == TNameTable::Artist ? lookups.ArtistName(id32)
                                                                        : lookups.GenreName(id32);
            names->Of(table).Add(id, std::string(name));
        }
        return place->second;
    };
    std::vector<std::array<std::int32_t, 3>> song_names;
    song_names.reserve(read.size());
    for (const TRead& song : read)
        song_names.push_back({name_index(TNameTable::Album, song.Album), name_index(TNameTable::Artist, song.Artist),
                              name_index(TNameTable::Genre, song.Genre)});
    for (const TNameTable table : {TNameTable::Album, TNameTable::Artist, TNameTable::Genre}) names->Of(table).Finish();
    auto set = std::make_unique<TSongSet>(std::move(names));
    for (std::size_t i = 0; i < read.size(); ++i)
        set->Add(read[i].Id, song_names[i][0], song_names[i][1], song_names[i][2], read[i].Track, read[i].Length,
                 read[i].Title);
    ReadTagTexts(Database, *set, {});
    return set;
}

std::int64_t CountSongs(TSqliteDatabase& Database, const TSongChoice& Choice) {
    return OpenChosen(Database, "SELECT COUNT(*) FROM Songs", ChosenIds(Database, Choice))->ColumnInteger(0);
}

}  // namespace orvanta

namespace orvanta {

std::vector<std::string> ReadSongPaths(TSqliteDatabase& Database, const std::vector<std::int64_t>& Ids) {
    TSqliteStatement path(Database, "SELECT Directory || FileName FROM Songs WHERE id = ?");
    std::vector<std::string> paths;
    paths.reserve(Ids.size());
    for (const std::int64_t id : Ids) paths.push_back(path.QueryText({id}).value_or(std::string()));
    return paths;
}

}  // namespace orvanta
