/*
 * Decides which songs go on the player and counts them. A change is written to PlayerRules and
 * PlayerSongs in one transaction; readers load both tables into a TPlayerChoice and ask it song by
 * song, so the decision itself is made in one place, Goes. The object is a snapshot: a change
 * written later shows only after another Read. Totals and marks share one pass over the songs,
 * which also settles each song's size, and the marks are gathered by name id before they are
 * stored by text.
 */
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

// Run before every write, since a library that has never chosen has neither table. A NULL in
// Genre, Artist or Album means that the rule names none. The id also serves as the rule's age:
// SQLite gives a new row one more than the highest id present, so a larger id is a later rule.
void EnsureChoiceTables(TSqliteDatabase& Database) {
    Database.RunStatement(
        "CREATE TABLE IF NOT EXISTS PlayerRules (id INTEGER PRIMARY KEY, OnPlayer INTEGER NOT NULL, Genre INTEGER, "
        "Artist INTEGER, Album INTEGER)");
    Database.RunStatement(
        "CREATE TABLE IF NOT EXISTS PlayerSongs (Song INTEGER PRIMARY KEY, OnPlayer INTEGER NOT NULL)");
}

// An absent id becomes the empty value, which stands for NULL in the rule's column.
TSqlValue Bound(const std::optional<std::int64_t>& Id) {
    if (Id) return *Id;
    return std::monostate{};
}

// Every song's links, with its size when the library keeps one (or as
// CopySize gives it); Visit(links, has_size, size) for each.
template <typename Visit>
void ForEachSong(TSqliteDatabase& Database, Visit&& Visitor, const TCopySizeRule& CopySize = {}) {
    // Both queries give the same eight columns, so the loop need not know which one ran. The LEFT
    // JOIN keeps songs without a stored size, and column 4 tells a missing size from a size of 0.
    const auto rows = HasTable(Database, "SongSizes")
                          ? Database.OpenQuery(
                                "SELECT s.id, s.Genre, s.Artist, s.Album, z.Size IS NOT NULL, z.Size, s.FileName, "
                                "s.Length FROM Songs s LEFT JOIN SongSizes z ON z.Song = s.id")
                          : Database.OpenQuery("SELECT id, Genre, Artist, Album, 0, 0, FileName, Length FROM Songs");
    for (; !rows->AtEnd(); rows->NextRow()) {
        const TSongLinks song{rows->ColumnInteger(0), rows->ColumnInteger(1), rows->ColumnInteger(2),
                              rows->ColumnInteger(3)};
        // A size from CopySize goes before the stored one; when it gives nothing, the song falls
        // through to the library's size.
        if (CopySize) {
            if (const auto size = CopySize(rows->ColumnText(6), rows->ColumnInteger(7))) {
                Visitor(song, true, static_cast<std::int64_t>(*size));
                continue;
            }
        }
        Visitor(song, rows->ColumnInteger(4) != 0, rows->ColumnInteger(5));
    }
}

// The marks of one name table while the songs are counted, by name id: in a
// table indexed by id where the table's ids are dense, as its key makes them
// (16 bytes a name), else by hash.
class TMarksById {
public:
    TMarksById() = default;
    TMarksById(TSqliteDatabase& Database, const TStatementText& Table) {
        // Dense means that the highest id is below twice the row count plus 1024. With 100 rows
        // the limit is 1224: a highest id of 1223 gets a table of 1224 places, one of 1224 leaves
        // FDense empty and every mark goes to the hash.
        const auto extent = Database.OpenQuery("SELECT MAX(id), COUNT(*) FROM " + Table);
        const std::int64_t highest = extent->ColumnInteger(0);
        if (highest >= 0 && highest < 2 * extent->ColumnInteger(1) + 1024)
            FDense.resize(static_cast<std::size_t>(highest) + 1);
    }
    // Asking for an id outside the dense table creates an empty mark in FSparse, so this is for
    // counting only; Find looks without adding.
    TNameMark& operator[](std::int64_t Id) {
        if (Id >= 0 && static_cast<std::size_t>(Id) < FDense.size()) return FDense[static_cast<std::size_t>(Id)];
        return FSparse[Id];
    }
    // How many names have songs.
    std::size_t Count() const {
        // Sparse marks count without a test because the counting pass adds a song to each mark it
        // creates; dense places exist for unused ids too and must be checked.
        return FSparse.size() +
               static_cast<std::size_t>(
                   std::count_if(FDense.begin(), FDense.end(), [](const TNameMark& mark) { return mark.Songs > 0; }));
    }
    // The mark of a name that has songs; none otherwise.
    const TNameMark* Find(std::int64_t Id) const {
        if (Id >= 0 && static_cast<std::size_t>(Id) < FDense.size()) {
            const TNameMark& mark = FDense[static_cast<std::size_t>(Id)];
            return mark.Songs > 0 ? &mark : nullptr;
        }
        const auto it = FSparse.find(Id);
        return it == FSparse.end() ? nullptr : &it->second;
    }

private:
    std::vector<TNameMark> FDense;
    std::unordered_map<std::int64_t, TNameMark> FSparse;
};

}  // namespace

// The factors make a key depend on which name an id belongs to: without them, genre 5 alone and
// artist 5 alone would hash alike.
std::size_t TPlayerChoice::TRuleKeyHash::operator()(const TRuleKey& Key) const {
    const std::hash<std::int64_t> hash;
    return hash(Key.Genre) ^ (hash(Key.Artist) * 31) ^ (hash(Key.Album) * 1000003);
}

TPlayerChoice TPlayerChoice::Read(TSqliteDatabase& Database) {
    TPlayerChoice choice;
    // Without rules there is no choice, and PlayerSongs is not even looked at: FChosen is set by
    // rule rows alone.
    if (!HasTable(Database, "PlayerRules")) return choice;
    const auto rules = Database.OpenQuery(
        "SELECT id, OnPlayer, Genre IS NULL, Genre, Artist IS NULL, Artist, Album IS NULL, Album FROM PlayerRules");
    for (; !rules->AtEnd(); rules->NextRow()) {
        const TRuleKey key{rules->ColumnInteger(2) ? kAny : rules->ColumnInteger(3),
                           rules->ColumnInteger(4) ? kAny : rules->ColumnInteger(5),
                           rules->ColumnInteger(6) ? kAny : rules->ColumnInteger(7)};
        const TRule rule{rules->ColumnInteger(0), rules->ColumnInteger(1) != 0};
        // The rows come in no promised order, so if two rules name the same things, the ids are
        // compared to keep the later one.
        auto [it, added] = choice.FRules.emplace(key, rule);
        if (!added && it->second.Order < rule.Order) it->second = rule;
        choice.FChosen = true;
    }
    if (!HasTable(Database, "PlayerSongs")) return choice;
    const auto songs = Database.OpenQuery("SELECT Song, OnPlayer FROM PlayerSongs");
    for (; !songs->AtEnd(); songs->NextRow()) choice.FSongs[songs->ColumnInteger(0)] = songs->ColumnInteger(1) != 0;
    return choice;
}

// The order of the tests is the order of precedence: no choice at all, then the song's own entry,
// then the rules.
bool TPlayerChoice::Goes(const TSongLinks& Song) const {
    if (!FChosen) return true;
    if (const auto it = FSongs.find(Song.Id); it != FSongs.end()) return it->second;
    // The latest of the rules that cover the song: those that name its genre,
    // artist and album, any two, any one of them, or none.
    const TRule* latest = nullptr;
    // Each bit of names keeps one of the song's names, so 5 looks for a rule on its genre and
    // album with any artist, and 0 for the rule that covers every song. Say rule 1 takes
    // everything off, rule 2 puts genre 3 on and rule 3 takes artist 7 off: a song of genre 3 and
    // artist 7 meets all three, and rule 3 decides.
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
    // Must be read before any rule is added. Putting genre 3 on in a library without a choice
    // writes two rows: id 1, off, naming nothing, then id 2, on, for genre 3. The lower id lets
    // the second rule win for its songs.
    const bool chosen = Database.OpenQuery("SELECT COUNT(*) FROM PlayerRules")->ColumnInteger(0) > 0;
    TSqliteStatement add_rule(Database,
                              "INSERT INTO PlayerRules (id, OnPlayer, Genre, Artist, Album) VALUES (NULL, ?, ?, ?, ?)");
    // The choice's first rule covers every song: nothing of the library goes
    // but what is put on, or all of it but what is taken off.
    if (!chosen)
        add_rule.Run({std::int64_t{Change.OnPlayer ? 0 : 1}, std::monostate{}, std::monostate{}, std::monostate{}});
    if (Change.Names) {
        const TNameRule& names = *Change.Names;
        // IS matches NULL with NULL, where = would find no rule that leaves a name out. Deleting
        // and inserting again, rather than updating, gives the rule a new highest id and so makes
        // it the latest. Names without any name would replace the rule that covers every song.
        TSqliteStatement(Database, "DELETE FROM PlayerRules WHERE Genre IS ? AND Artist IS ? AND Album IS ?")
            .Run({Bound(names.Genre), Bound(names.Artist), Bound(names.Album)});
        add_rule.Run(
            {std::int64_t{Change.OnPlayer ? 1 : 0}, Bound(names.Genre), Bound(names.Artist), Bound(names.Album)});
    }
    // Song is the primary key, so a song chosen before, or listed twice in Change, still has one
    // row.
    TSqliteStatement put_song(Database, "INSERT OR REPLACE INTO PlayerSongs (Song, OnPlayer) VALUES (?, ?)");
    for (const std::int64_t song : Change.Songs) put_song.Run({song, std::int64_t{Change.OnPlayer ? 1 : 0}});
    transaction.Commit();
}

void PutWholeLibraryOnPlayer(TSqliteDatabase& Database) {
    // Leaves a library that never chose without the two tables. Past this point one of them may
    // still be missing, hence EnsureChoiceTables before the deletes.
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
    // Each song read is put to Goes again, so the queries below may bring too many songs but must
    // not miss one that goes.
    const auto take = [&](TSqliteQueryResults& rows) {
        for (; !rows.AtEnd(); rows.NextRow()) {
            const TSongLinks song{rows.ColumnInteger(0), rows.ColumnInteger(1), rows.ColumnInteger(2),
                                  rows.ColumnInteger(3)};
            if (Goes(song)) ids.push_back(song.Id);
        }
    };
    // When the covering rule puts songs on, or there is no choice, nearly any song may go and the
    // whole table is read, already in order and without repeats.
    const auto every = FRules.find({kAny, kAny, kAny});
    if (!FChosen || (every != FRules.end() && every->second.OnPlayer)) {
        take(*Database.OpenQuery("SELECT id, Genre, Artist, Album FROM Songs ORDER BY id"));
        return ids;
    }
    // Nothing goes but what a rule or a song puts on: those songs alone.
    for (const auto& [key, rule] : FRules) {
        // A rule that takes songs off adds none; Goes applies it to the songs the other rules
        // bring.
        if (!rule.OnPlayer) continue;
        // One name is enough to narrow the search: for a rule on genre 3 and artist 7, all songs
        // of genre 3 are read and Goes sorts out the other artists.
        if (key.Genre != kAny)
            take(*Database.OpenQuery("SELECT id, Genre, Artist, Album FROM Songs WHERE Genre = ?", {key.Genre}));
        else if (key.Artist != kAny)
            take(*Database.OpenQuery("SELECT id, Genre, Artist, Album FROM Songs WHERE Artist = ?", {key.Artist}));
        else if (key.Album != kAny)
            take(*Database.OpenQuery("SELECT id, Genre, Artist, Album FROM Songs WHERE Album = ?", {key.Album}));
    }
    for (const auto& [song, on] : FSongs)
        if (on) take(*Database.OpenQuery("SELECT id, Genre, Artist, Album FROM Songs WHERE id = ?", {song}));
    // A song may come from several rules and from its own entry. Sorting comes first because
    // unique removes only neighbouring repeats.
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
            // A negative stored size counts as 0; cast to unsigned as it is, -1 would add nearly
            // 2^64 bytes.
            if (has_size)
                totals.Bytes += static_cast<std::uint64_t>(std::max<std::int64_t>(size, 0));
            else
                ++totals.WithoutSize;
        },
        CopySize);
    return totals;
}

// After "Jazz" and "Rock", FNames holds "JazzRock" and FEnds 4 and 8. Only the last name is
// compared, so a repeat is noticed only when it follows directly, and Find needs the order as
// well.
void TNameMarks::Add(std::string_view Name, const TNameMark& Mark) {
    if (!FMarks.empty() && NameAt(FMarks.size() - 1) == Name) {
        FMarks.back() = Mark;
        return;
    }
    FNames += Name;
    FEnds.push_back(static_cast<std::uint32_t>(FNames.size()));
    FMarks.push_back(Mark);
}

void TNameMarks::Reserve(std::size_t Names) {
    FEnds.reserve(Names);
    FMarks.reserve(Names);
}

void TNameMarks::ShrinkToFit() {
    FNames.shrink_to_fit();
    FEnds.shrink_to_fit();
    FMarks.shrink_to_fit();
}

// A name starts where the one before it ends: place 1 in "JazzRock" runs from 4 to 8. The view
// points into FNames and does not outlast a change to it.
std::string_view TNameMarks::NameAt(std::size_t Place) const {
    const std::uint32_t start = Place == 0 ? 0 : FEnds[Place - 1];
    return std::string_view(FNames).substr(start, FEnds[Place] - start);
}

// Binary search for the first name not less than Name, comparing bytes as the names were ordered.
// Past the last name, or with no names at all, low equals the count and is not read. The pointer
// holds until the marks are next changed.
const TNameMark* TNameMarks::Find(std::string_view Name) const {
    std::size_t low = 0;
    std::size_t high = FMarks.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (NameAt(middle) < Name)
            low = middle + 1;
        else
            high = middle;
    }
    return low < FMarks.size() && NameAt(low) == Name ? &FMarks[low] : nullptr;
}

TChoiceMarks ReadChoiceMarks(TSqliteDatabase& Database, const TCopySizeRule& CopySize) {
    const TPlayerChoice choice = TPlayerChoice::Read(Database);
    // The marks by name id first; then each name's text is read once, as it
    // is given its mark, so that a library's names are never held twice.
    TChoiceMarks marks;
    TMarksById genre_marks(Database, "Genre"), artist_marks(Database, "Artist"), album_marks(Database, "Album");
    ForEachSong(
        Database,
        [&](const TSongLinks& song, bool has_size, std::int64_t size) {
            const bool goes = choice.Goes(song);
            ++marks.LibrarySongs;
            // Counted before the return below, so that a name's Songs includes those that stay off
            // the player.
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
    // The names' own indexes give them in byte order, as TNameMarks takes them.
    const auto by_name = [&](const TStatementText& SQL, TMarksById& by_id, TNameMarks& result) {
        // Repeated names share one mark, so this count may be more than is used; ShrinkToFit gives
        // back the rest.
        result.Reserve(by_id.Count());
        const auto rows = Database.OpenQuery(SQL);
        for (; !rows->AtEnd(); rows->NextRow())
            if (const TNameMark* mark = by_id.Find(rows->ColumnInteger(0)); mark != nullptr)
                result.Add(rows->ColumnText(1), *mark);
        // Drops the marks by id as soon as they are copied, before the next table's texts are
        // read.
        by_id = TMarksById();
        result.ShrinkToFit();
    };
    // Ordering by id within a name settles which mark a repeated name keeps: that of its highest
    // id that has songs.
    by_name("SELECT id, Name FROM Genre ORDER BY Name, id", genre_marks, marks.Genres);
    by_name("SELECT id, Name FROM Artist ORDER BY Name, id", artist_marks, marks.Artists);
    by_name("SELECT id, Name FROM Album ORDER BY Name, id", album_marks, marks.Albums);
    return marks;
}

void ForgetRemovedFromChoice(TSqliteDatabase& Database) {
    if (HasTable(Database, "PlayerSongs"))
        Database.RunStatement("DELETE FROM PlayerSongs WHERE Song NOT IN (SELECT id FROM Songs)");
    // The IS NOT NULL tests protect rules that leave a name out: against an empty table, NULL NOT
    // IN is true, and the covering rule would be deleted with the rest.
    if (HasTable(Database, "PlayerRules"))
        Database.RunStatement(
            "DELETE FROM PlayerRules WHERE (Genre IS NOT NULL AND Genre NOT IN (SELECT id FROM Genre)) OR (Artist IS "
            "NOT NULL AND Artist NOT IN (SELECT id FROM Artist)) OR (Album IS NOT NULL AND Album NOT IN (SELECT id "
            "FROM Album))");
    if (HasTable(Database, "SongSizes"))
        Database.RunStatement("DELETE FROM SongSizes WHERE Song NOT IN (SELECT id FROM Songs)");
}

}  // namespace orvanta
