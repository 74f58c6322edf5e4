#include "database/PlayerChoice.h"

#include <algorithm>
#include <limits>

#include "database/SongSizes.h"
#include "database/SqliteStatement.h"
#include "database/Transaction.h"
#include "database/sqlite3dll.h"

namespace orvanta {

namespace {

// A rule's key where it names no genre (artist, album).
constexpr std::int64_t kAny = std::numeric_limits<std::int64_t>::min();

void EnsureChoiceTables(TSqliteDatabase& Database) {
    Database.RunStatement(
        "CREATE TABLE IF NOT EXISTS PlayerRules (id INTEGER PRIMARY KEY, OnPlayer INTEGER NOT NULL, Genre INTEGER, "
        "Artist INTEGER, Album INTEGER)");
    Database.RunStatement(
        "CREATE TABLE IF NOT EXISTS PlayerSongs (Song INTEGER PRIMARY KEY, OnPlayer INTEGER NOT NULL)");
}

TSqlValue Bound(const std::optional<std::int64_t>& Id) {
    if (Id) return *Id;
    return std::monostate{};
}

// Every song's links, with its size when the library keeps one (or as
// CopySize gives it); Visit(links, has_size, size) for each.
template <typename Visit>
void ForEachSong(TSqliteDatabase& Database, Visit&& Visitor, const TCopySizeRule& CopySize = {}) {
    const auto rows = HasTable(Database, "SongSizes")
                          ? Database.OpenQuery(
                                "SELECT s.id, s.Genre, s.Artist, s.Album, z.Size IS NOT NULL, z.Size, s.FileName, "
                                "s.Length FROM Songs s LEFT JOIN SongSizes z ON z.Song = s.id")
                          : Database.OpenQuery("SELECT id, Genre, Artist, Album, 0, 0, FileName, Length FROM Songs");
    for (; !rows->AtEnd(); rows->NextRow()) {
        const TSongLinks song{rows->ColumnInteger(0), rows->ColumnInteger(1), rows->ColumnInteger(2),
                              rows->ColumnInteger(3)};
        if (CopySize) {
            if (const auto size = CopySize(rows->ColumnText(6), rows->ColumnInteger(7))) {
                Visitor(song, true, static_cast<std::int64_t>(*size));
                continue;
            }
        }
        Visitor(song, rows->ColumnInteger(4) != 0, rows->ColumnInteger(5));
    }
}

}  // namespace

std::size_t TPlayerChoice::TRuleKeyHash::operator()(const TRuleKey& Key) const {
    const std::hash<std::int64_t> hash;
    return hash(Key.Genre) ^ (hash(Key.Artist) * 31) ^ (hash(Key.Album) * 1000003);
}

TPlayerChoice TPlayerChoice::Read(TSqliteDatabase& Database) {
    TPlayerChoice choice;
    if (!HasTable(Database, "PlayerRules")) return choice;
    const auto rules = Database.OpenQuery(
        "SELECT id, OnPlayer, Genre IS NULL, Genre, Artist IS NULL, Artist, Album IS NULL, Album FROM PlayerRules");
    for (; !rules->AtEnd(); rules->NextRow()) {
        const TRuleKey key{rules->ColumnInteger(2) ? kAny : rules->ColumnInteger(3),
                           rules->ColumnInteger(4) ? kAny : rules->ColumnInteger(5),
                           rules->ColumnInteger(6) ? kAny : rules->ColumnInteger(7)};
        const TRule rule{rules->ColumnInteger(0), rules->ColumnInteger(1) != 0};
        auto [it, added] = choice.FRules.emplace(key, rule);
        if (!added && it->second.Order < rule.Order) it->second = rule;
        choice.FChosen = true;
    }
    if (!HasTable(Database, "PlayerSongs")) return choice;
    const auto songs = Database.OpenQuery("SELECT Song, OnPlayer FROM PlayerSongs");
    for (; !songs->AtEnd(); songs->NextRow()) choice.FSongs[songs->ColumnInteger(0)] = songs->ColumnInteger(1) != 0;
    return choice;
}

bool TPlayerChoice::Goes(const TSongLinks& Song) const {
    if (!FChosen) return true;
    if (const auto it = FSongs.find(Song.Id); it != FSongs.end()) return it->second;
    // The latest of the rules that cover the song: those that name its genre,
    // artist and album, any two, any one of them, or none.
    const TRule* latest = nullptr;
    for (int names = 0; names < 8; ++names) {
        const TRuleKey key{(names & 1) ? Song.Genre : kAny, (names & 2) ? Song.Artist : kAny,
                           (names & 4) ? Song.Album : kAny};
        const auto it = FRules.find(key);
        if (it != FRules.end() && (latest == nullptr || it->second.Order > latest->Order)) latest = &it->second;
    }
    return latest != nullptr && latest->OnPlayer;
}

void ChangePlayerChoice(TSqliteDatabase& Database, const TChoiceChange& Change) {
    TTransaction transaction(Database);
    EnsureChoiceTables(Database);
    const bool chosen = Database.OpenQuery("SELECT COUNT(*) FROM PlayerRules")->ColumnInteger(0) > 0;
    TSqliteStatement add_rule(Database,
                              "INSERT INTO PlayerRules (id, OnPlayer, Genre, Artist, Album) VALUES (NULL, ?, ?, ?, ?)");
    // The choice's first rule covers every song: nothing of the library goes
    // but what is put on, or all of it but what is taken off.
    if (!chosen)
        add_rule.Run({std::int64_t{Change.OnPlayer ? 0 : 1}, std::monostate{}, std::monostate{}, std::monostate{}});
    if (Change.Names) {
        const TNameRule& names = *Change.Names;
        TSqliteStatement(Database, "DELETE FROM PlayerRules WHERE Genre IS ? AND Artist IS ? AND Album IS ?")
            .Run({Bound(names.Genre), Bound(names.Artist), Bound(names.Album)});
        add_rule.Run(
            {std::int64_t{Change.OnPlayer ? 1 : 0}, Bound(names.Genre), Bound(names.Artist), Bound(names.Album)});
    }
    TSqliteStatement put_song(Database, "INSERT OR REPLACE INTO PlayerSongs (Song, OnPlayer) VALUES (?, ?)");
    for (const std::int64_t song : Change.Songs) put_song.Run({song, std::int64_t{Change.OnPlayer ? 1 : 0}});
    transaction.Commit();
}

void PutWholeLibraryOnPlayer(TSqliteDatabase& Database) {
    if (!HasTable(Database, "PlayerRules") && !HasTable(Database, "PlayerSongs")) return;
    TTransaction transaction(Database);
    EnsureChoiceTables(Database);
    Database.RunStatement("DELETE FROM PlayerRules");
    Database.RunStatement("DELETE FROM PlayerSongs");
    transaction.Commit();
}

bool HasPlayerChoice(TSqliteDatabase& Database) { return TPlayerChoice::Read(Database).Chosen(); }

std::vector<std::int64_t> TPlayerChoice::SongsThatGo(TSqliteDatabase& Database) const {
    std::vector<std::int64_t> ids;
    const auto take = [&](TSqliteQueryResults& rows) {
        for (; !rows.AtEnd(); rows.NextRow()) {
            const TSongLinks song{rows.ColumnInteger(0), rows.ColumnInteger(1), rows.ColumnInteger(2),
                                  rows.ColumnInteger(3)};
            if (Goes(song)) ids.push_back(song.Id);
        }
    };
    const auto every = FRules.find({kAny, kAny, kAny});
    if (!FChosen || (every != FRules.end() && every->second.OnPlayer)) {
        take(*Database.OpenQuery("SELECT id, Genre, Artist, Album FROM Songs ORDER BY id"));
        return ids;
    }
    // Nothing goes but what a rule or a song puts on: those songs alone.
    for (const auto& [key, rule] : FRules) {
        if (!rule.OnPlayer) continue;
        if (key.Genre != kAny)
            take(*Database.OpenQuery("SELECT id, Genre, Artist, Album FROM Songs WHERE Genre = ?", {key.Genre}));
        else if (key.Artist != kAny)
            take(*Database.OpenQuery("SELECT id, Genre, Artist, Album FROM Songs WHERE Artist = ?", {key.Artist}));
        else if (key.Album != kAny)
            take(*Database.OpenQuery("SELECT id, Genre, Artist, Album FROM Songs WHERE Album = ?", {key.Album}));
    }
    for (const auto& [song, on] : FSongs)
        if (on) take(*Database.OpenQuery("SELECT id, Genre, Artist, Album FROM Songs WHERE id = ?", {song}));
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::vector<std::int64_t> ChosenSongIds(TSqliteDatabase& Database) {
    return TPlayerChoice::Read(Database).SongsThatGo(Database);
}

std::unordered_map<std::int64_t, bool> SongsOnPlayer(TSqliteDatabase& Database) {
    const TPlayerChoice choice = TPlayerChoice::Read(Database);
    std::unordered_map<std::int64_t, bool> songs;
    ForEachSong(Database, [&](const TSongLinks& song, bool, std::int64_t) { songs[song.Id] = choice.Goes(song); });
    return songs;
}

TPlayerTotals PlayerTotals(TSqliteDatabase& Database, const TCopySizeRule& CopySize) {
    const TPlayerChoice choice = TPlayerChoice::Read(Database);
    TPlayerTotals totals;
    ForEachSong(
        Database,
        [&](const TSongLinks& song, bool has_size, std::int64_t size) {
            if (!choice.Goes(song)) return;
            ++totals.Songs;
            if (has_size)
                totals.Bytes += static_cast<std::uint64_t>(std::max<std::int64_t>(size, 0));
            else
                ++totals.WithoutSize;
        },
        CopySize);
    return totals;
}

TChoiceMarks ReadChoiceMarks(TSqliteDatabase& Database, const TCopySizeRule& CopySize) {
    const TPlayerChoice choice = TPlayerChoice::Read(Database);
    // The names by id, and the marks they add up to.
    const auto names = [&](const TStatementText& SQL) {
        std::unordered_map<std::int64_t, std::string> by_id;
        const auto rows = Database.OpenQuery(SQL);
        for (; !rows->AtEnd(); rows->NextRow()) by_id.emplace(rows->ColumnInteger(0), rows->ColumnText(1));
        return by_id;
    };
    const auto genres = names("SELECT id, Name FROM Genre");
    const auto artists = names("SELECT id, Name FROM Artist");
    const auto albums = names("SELECT id, Name FROM Album");
    TChoiceMarks marks;
    std::unordered_map<std::int64_t, TNameMark> genre_marks, artist_marks, album_marks;
    ForEachSong(
        Database,
        [&](const TSongLinks& song, bool has_size, std::int64_t size) {
            const bool goes = choice.Goes(song);
            ++marks.LibrarySongs;
            for (auto* mark : {&genre_marks[song.Genre], &artist_marks[song.Artist], &album_marks[song.Album]}) {
                ++mark->Songs;
                if (goes) ++mark->OnPlayer;
            }
            if (!goes) return;
            ++marks.Totals.Songs;
            if (has_size)
                marks.Totals.Bytes += static_cast<std::uint64_t>(std::max<std::int64_t>(size, 0));
            else
                ++marks.Totals.WithoutSize;
        },
        CopySize);
    const auto by_name = [](const std::unordered_map<std::int64_t, TNameMark>& by_id,
                            const std::unordered_map<std::int64_t, std::string>& texts,
                            std::unordered_map<std::string, TNameMark>& result) {
        for (const auto& [id, mark] : by_id)
            if (const auto it = texts.find(id); it != texts.end()) result[it->second] = mark;
    };
    by_name(genre_marks, genres, marks.Genres);
    by_name(artist_marks, artists, marks.Artists);
    by_name(album_marks, albums, marks.Albums);
    return marks;
}

void ForgetRemovedFromChoice(TSqliteDatabase& Database) {
    if (HasTable(Database, "PlayerSongs"))
        Database.RunStatement("DELETE FROM PlayerSongs WHERE Song NOT IN (SELECT id FROM Songs)");
    if (HasTable(Database, "PlayerRules"))
        Database.RunStatement(
            "DELETE FROM PlayerRules WHERE (Genre IS NOT NULL AND Genre NOT IN (SELECT id FROM Genre)) OR (Artist IS "
            "NOT NULL AND Artist NOT IN (SELECT id FROM Artist)) OR (Album IS NOT NULL AND Album NOT IN (SELECT id "
            "FROM Album))");
    if (HasTable(Database, "SongSizes"))
        Database.RunStatement("DELETE FROM SongSizes WHERE Song NOT IN (SELECT id FROM Songs)");
}

}  // namespace orvanta
