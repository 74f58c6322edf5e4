#pragma once
// What goes on the player: the choice, kept in the library in tables of its
// own (PlayerRules, PlayerSongs), so that both programs see it and it lasts.
//
// A library that has never chosen puts the whole library on the player. The
// first "put on" starts a choice of just what it names, the first "take off"
// one of the whole library less what it names: the choice's first rule, which
// names nothing and so covers every song, says which. A rule names a genre,
// an artist, an album or any of them together ("and"), and stays whole: a
// song imported later that it covers follows it. Among rules the latest that
// covers a song decides; a song put on or taken off on its own holds over
// every rule. "The whole library" removes the choice.
//
// The rules are few and the songs many: a song's decision is found by looking
// up the eight combinations of its three names among the rules, not by
// trying every rule, so that "which songs go" is one pass over the songs at
// any size of the library.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvanta {

class TSqliteDatabase;

// The names a rule covers: each given one must be the song's; none given
// covers every song. Ids of Genre, Artist and Album rows.
struct TNameRule {
    std::optional<std::int64_t> Genre = {};
    std::optional<std::int64_t> Artist = {};
    std::optional<std::int64_t> Album = {};

    bool operator==(const TNameRule&) const = default;
};

// A song's three links, as its row holds them.
struct TSongLinks {
    std::int64_t Id = 0;
    std::int64_t Genre = 0;
    std::int64_t Artist = 0;
    std::int64_t Album = 0;
};

// The choice as read from the library, to decide song by song.
class TPlayerChoice {
public:
    // The choice of Database (the whole library when it has none).
    static TPlayerChoice Read(TSqliteDatabase& Database);

    // Whether the library has a choice at all: without one, every song goes.
    bool Chosen() const { return FChosen; }
    bool Goes(const TSongLinks& Song) const;

    // The ids of the songs of Database that go, in ascending order. Where the
    // choice began with "put on", only the songs its rules and songs put on
    // name are read (through the indexes on Genre, Artist and Album), not
    // the whole library.
    std::vector<std::int64_t> SongsThatGo(TSqliteDatabase& Database) const;

private:
    struct TRuleKey {
        std::int64_t Genre, Artist, Album;  // kAny where the rule names none
        bool operator==(const TRuleKey&) const = default;
    };
    struct TRuleKeyHash {
        std::size_t operator()(const TRuleKey& Key) const;
    };
    struct TRule {
        std::int64_t Order;
        bool OnPlayer;
    };

    bool FChosen = false;
    std::unordered_map<TRuleKey, TRule, TRuleKeyHash> FRules;
    std::unordered_map<std::int64_t, bool> FSongs;
};

// A change of the choice: the songs of Names (when given) and the songs Songs,
// put on the player or taken off it.
struct TChoiceChange {
    bool OnPlayer = true;
    std::optional<TNameRule> Names = {};
    std::vector<std::int64_t> Songs = {};
};

// Applies Change in one transaction. Names must name at least one name; a
// rule of the very names of an earlier one replaces it.
void ChangePlayerChoice(TSqliteDatabase& Database, const TChoiceChange& Change);

// Back to the start: the whole library goes.
void PutWholeLibraryOnPlayer(TSqliteDatabase& Database);

// The ids of the songs that go, in ascending order; every song's when the
// library has no choice.
std::vector<std::int64_t> ChosenSongIds(TSqliteDatabase& Database);

// Whether the library has a choice (false: the whole library goes).
bool HasPlayerChoice(TSqliteDatabase& Database);

// Every song with whether it goes, by id: what the window marks.
std::unordered_map<std::int64_t, bool> SongsOnPlayer(TSqliteDatabase& Database);

// How a song's copy on the player measures when it is not its file: a song
// converted on its way there gives its copy's estimated size (from its file
// name and its length in seconds), any other nothing.
using TCopySizeRule = std::function<std::optional<std::uint64_t>(const std::string& FileName, std::int64_t Seconds)>;

// How much of the library goes: the songs, and their files' bytes as the
// library keeps them (SongSizes), or as CopySize gives them; a song whose
// size it does not keep counts 0.
struct TPlayerTotals {
    std::int64_t Songs = 0;
    std::uint64_t Bytes = 0;
    // The songs whose size the library does not know yet.
    std::int64_t WithoutSize = 0;
};
TPlayerTotals PlayerTotals(TSqliteDatabase& Database, const TCopySizeRule& CopySize = {});

// What the window marks beside its songs (which it decides with the choice
// itself): each name how many of its songs go, and the totals; read in one
// pass over the songs.
struct TNameMark {
    std::int64_t Songs = 0;
    std::int64_t OnPlayer = 0;
};
// The marks of one name table by the names' texts, held compactly (the texts
// back to back in byte order, a mark beside each): the window keeps those of
// a library's 225,000 names while it runs.
class TNameMarks {
public:
    // Names come in byte order ("ORDER BY Name"); a name given again takes
    // the later mark.
    void Add(std::string_view Name, const TNameMark& Mark);
    // Room for Names names, so that a large table is not copied as it grows;
    // and the room left over given back.
    void Reserve(std::size_t Names);
    void ShrinkToFit();
    // The mark of a name, or none.
    const TNameMark* Find(std::string_view Name) const;
    std::size_t Count() const { return FMarks.size(); }

private:
    std::string_view NameAt(std::size_t Place) const;
    std::string FNames;
    std::vector<std::uint32_t> FEnds;  // where each name ends in FNames
    std::vector<TNameMark> FMarks;
};
struct TChoiceMarks {
    // By the names' texts, as the name lists show them.
    TNameMarks Genres;
    TNameMarks Artists;
    TNameMarks Albums;
    TPlayerTotals Totals;
    std::int64_t LibrarySongs = 0;
};
TChoiceMarks ReadChoiceMarks(TSqliteDatabase& Database, const TCopySizeRule& CopySize = {});

// Takes out of the choice what the library no longer holds: songs removed and
// names no song uses (their rows gone). Part of the caller's transaction; the
// removal of songs and names calls it.
void ForgetRemovedFromChoice(TSqliteDatabase& Database);

}  // namespace orvanta
