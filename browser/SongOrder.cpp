/*
 * Sorts song numbers by a column of the song list and checks whether a list is already in such an
 * order. Title columns are sorted by collation keys built once per song, the others by up to three
 * integers from KeysOf, compared in turn by CompareKeys, where names count by their rank. Ties
 * fall back to the song's place in the incoming list, so sorting by one column and then another
 * keeps the earlier order among equals. CompareSongColumns compares cell texts instead of songs.
 */
#include "browser/SongOrder.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "browser/LengthText.h"
#include "browser/NumberText.h"
#include "browser/SongSet.h"
#include "common/AsciiText.h"
#include "text/Collation.h"

namespace orvanta {

namespace {

template <typename Integer>
int Compare(Integer a, Integer b) {
    // Compared rather than subtracted, as kNoNumber less a negative track number would overflow.
    return a == b ? 0 : (a > b ? 1 : -1);
}

int CompareTracks(std::string_view a, std::string_view b) {
    std::int64_t first = 0;
    std::int64_t second = 0;
    const bool first_numbered = LeadingTrackNumber(a, first);
    const bool second_numbered = LeadingTrackNumber(b, second);
    if (first_numbered && second_numbered) return Compare(first, second);
    // A numbered track comes before one without a number, so "12" precedes "A1"; "7" and "07"
    // already came out equal above.
    if (first_numbered != second_numbered) return first_numbered ? -1 : 1;
    return CompareSortTexts(a, b);
}

// The integer keys of one song for the columns that sort by names, tracks
// and lengths; the last key breaks ties between unnumbered tracks by text.
struct TKeys {
    std::int64_t First = 0;
    std::int64_t Second = 0;
    std::int64_t Third = 0;
    bool TrackText = false;  // the third key is a track without a number
};

// Above any number LeadingTrackNumber gives, which stops at 2^32, so unnumbered tracks follow the
// numbered ones of their album when ascending.
constexpr std::int64_t kNoNumber = std::numeric_limits<std::int64_t>::max();

std::int64_t Rank(const TSongSet& set, int song, TNameTable table) {
    const std::int32_t index = set.NameIndex(song, table);
    // Ranks start at 0, so a song without a name row sorts before the named ones when ascending.
    return index < 0 ? -1 : set.Names().Of(table).RankOf(index);
}

TKeys KeysOf(const TSongSet& set, int song, TSongListColumn column) {
    std::int64_t number = 0;
    const bool numbered = LeadingTrackNumber(set.Track(song), number);
    const std::int64_t track = numbered ? number : kNoNumber;
    const std::int64_t album = Rank(set, song, TNameTable::Album);
    switch (column) {
        case slTrack:  // by album too: an album's tracks stay together
        case slAlbum: return {album, track, 0, !numbered};
        case slArtist: return {Rank(set, song, TNameTable::Artist), album, track, !numbered};
        case slGenre: return {Rank(set, song, TNameTable::Genre), album, track, !numbered};
        case slLength: return {set.Length(song), 0, 0, false};
        case slName:
        case slPlayerName: break;
    }
    // SortSongs and SongsSorted compare the title columns by other means; these zero keys would
    // make all songs equal.
    return {};
}

int CompareKeys(const TSongSet& set, int a, const TKeys& ka, int b, const TKeys& kb) {
    if (int c = Compare(ka.First, kb.First)) return c;
    if (int c = Compare(ka.Second, kb.Second)) return c;
    if (int c = Compare(ka.Third, kb.Third)) return c;
    // Two unnumbered tracks share kNoNumber, so only their texts, say "A1" and "B2", tell them
    // apart.
    if (ka.TrackText && kb.TrackText) return CompareSortTexts(set.Track(a), set.Track(b));
    return 0;
}

// The collation key of the title a column shows: the tag's own in Name where
// a song has one, else the library's, which the player gets.
std::string TitleKey(const TCollation& collation, const TSongSet& set, int song, TSongListColumn column) {
    // Decided for the whole set, not song by song, so that all keys of one sort come from the same
    // function and can be compared.
    if (column == slName && set.HoldsTagTexts()) return collation.SortKeyOfUtf8(set.ShownText(song, slName));
    return collation.SortKey(set.Title(song));
}

int CompareTitles(const TCollation& collation, const TSongSet& set, int a, int b, TSongListColumn column) {
    if (column == slName && set.HoldsTagTexts())
        return collation.CompareUtf8(set.ShownText(a, slName), set.ShownText(b, slName));
    return collation.Compare(set.Title(a), set.Title(b));
}

// Titles by their collation keys, kept in one pool: a key per song would cost
// an allocation each, a million of them.
std::vector<std::int32_t> SortByTitle(const TSongSet& set, std::vector<std::int32_t> songs, TSongListColumn column,
                                      bool ascending) {
    const TCollation& collation = TCollation::Current();
    struct TEntry {
        std::uint64_t Prefix;  // the key's first eight bytes, most significant first
        std::uint32_t Key;     // the key's place in the pool
        std::int32_t Place;    // the song's place in songs
    };
    std::string pool;
    std::vector<std::uint32_t> ends;
    std::vector<TEntry> entries;
    entries.reserve(songs.size());
    for (std::size_t place = 0; place < songs.size(); ++place) {
        const std::string key = TitleKey(collation, set, songs[place], column);
        std::uint64_t prefix = 0;
        // A key of the bytes 41 42 becomes 0x4142000000000000, below 0x4200000000000000 for the
        // single byte 42, so differing prefixes order as the bytes do. The zero padding can make
        // unequal keys tie, which the full comparison settles.
        for (std::size_t i = 0; i < 8; ++i)
            prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
        entries.push_back({prefix, static_cast<std::uint32_t>(pool.size()), static_cast<std::int32_t>(place)});
        pool += key;
        ends.push_back(static_cast<std::uint32_t>(pool.size()));
    }
    const auto key_of = [&](const TEntry& entry) {
        // The ends stay in input order while the entries are shuffled, so they are indexed by
        // Place, not by the entry's position.
        return std::string_view(pool).substr(entry.Key, ends[static_cast<std::size_t>(entry.Place)] - entry.Key);
    };
    std::sort(entries.begin(), entries.end(), [&](const TEntry& a, const TEntry& b) {
        int c = Compare(a.Prefix, b.Prefix);
        if (c == 0) {
            const int bytes = key_of(a).compare(key_of(b));
            c = (bytes > 0) - (bytes < 0);
        }
        // The comparison is turned round, not the sorted list, so equal titles keep their incoming
        // order when descending too. Place also makes up for std::sort not being stable.
        if (c != 0) return ascending ? c < 0 : c > 0;
        return a.Place < b.Place;
    });
    std::vector<std::int32_t> sorted;
    sorted.reserve(songs.size());
    for (const TEntry& entry : entries) sorted.push_back(songs[static_cast<std::size_t>(entry.Place)]);
    return sorted;
}

}  // namespace

int CompareSortTexts(std::string_view A, std::string_view B) {
    const std::size_t shorter = std::min(A.size(), B.size());
    for (std::size_t i = 0; i < shorter; ++i) {
        if (A[i] == B[i]) continue;
        const auto a = static_cast<unsigned char>(UpperAscii(A[i]));
        const auto b = static_cast<unsigned char>(UpperAscii(B[i]));
        // As an unsigned byte 0xE9 counts as 233 and comes after ASCII; as a signed char it would
        // be negative and come first.
        if (a != b) return int{a} - int{b};
    }
    if (A.size() == B.size()) return 0;
    return A.size() < B.size() ? -1 : 1;
}

void CompareSongColumns(int ColIndex, std::string_view Str1, std::string_view Str2, int& Res, bool& Handled) {
    // Other columns leave Res and Handled as they came, so a caller must set Handled to false
    // beforehand.
    if (ColIndex == slTrack) {
        Res = CompareTracks(Str1, Str2);
        Handled = true;
    } else if (ColIndex == slLength) {
        // A part that is no number counts as 0, so the sort always completes.
        const TLengthParts first = ReadLengthText(Str1);
        const TLengthParts second = ReadLengthText(Str2);
        const int by_minutes = Compare(first.Minutes, second.Minutes);
        Res = by_minutes != 0 ? by_minutes : Compare(first.Seconds, second.Seconds);
        Handled = true;
    }
}

std::vector<std::int32_t> SortSongs(const TSongSet& Set, std::vector<std::int32_t> Songs, TSongListColumn Column,
                                    bool Ascending) {
    if (Column == slName || Column == slPlayerName) return SortByTitle(Set, std::move(Songs), Column, Ascending);
    struct TEntry {
        TKeys Keys;
        std::int32_t Song;
        std::int32_t Place;
    };
    std::vector<TEntry> entries;
    entries.reserve(Songs.size());
    // Keys are worked out once per song here; doing so at each comparison would parse the track
    // texts again and again.
    for (std::size_t place = 0; place < Songs.size(); ++place)
        entries.push_back({KeysOf(Set, Songs[place], Column), Songs[place], static_cast<std::int32_t>(place)});
    std::sort(entries.begin(), entries.end(), [&](const TEntry& a, const TEntry& b) {
        const int c = CompareKeys(Set, a.Song, a.Keys, b.Song, b.Keys);
        if (c != 0) return Ascending ? c < 0 : c > 0;
        return a.Place < b.Place;
    });
    // Songs can be overwritten in place, as each entry carries its song number.
    for (std::size_t place = 0; place < entries.size(); ++place) Songs[place] = entries[place].Song;
    return Songs;
}

bool SongsSorted(const TSongSet& Set, const std::vector<std::int32_t>& Songs, TSongListColumn Column, bool Ascending) {
    const TCollation& collation = TCollation::Current();
    // Neighbours are enough, since the order is transitive. Equal ones pass in both directions,
    // and a list of none or one is sorted.
    for (std::size_t place = 1; place < Songs.size(); ++place) {
        const int a = Songs[place - 1];
        const int b = Songs[place];
        const int c = Column == slName || Column == slPlayerName
                          ? CompareTitles(collation, Set, a, b, Column)
                          : CompareKeys(Set, a, KeysOf(Set, a, Column), b, KeysOf(Set, b, Column));
        if (Ascending ? c > 0 : c < 0) return false;
    }
    return true;
}

}  // namespace orvanta
