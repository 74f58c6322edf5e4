/*
 * Stores songs as fixed records that point into shared byte pools, and answers by song number with
 * views cut from those pools. Add fills the library's texts; AddTagTexts then gathers the tags'
 * own texts, which can be looked up only once FinishTagTexts has sorted them by song. ShownText
 * joins the two sides, preferring the own text and falling back to CellText. The first order and
 * the folded texts are built on demand inside const methods and kept, so those calls write to the
 * set.
 */
#include "browser/SongSet.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

#include "browser/LengthText.h"
#include "common/Exception.h"
#include "common/Utf8Text.h"
#include "text/SearchFold.h"

namespace orvanta {

namespace {

// A text's length in seven bits a byte, the last byte below 0x80; then its bytes.
void AppendPoolText(std::string& Pool, std::string_view Text) {
    // A length of 300 becomes the bytes 0xAC 0x02: the low seven bits (44) with the top bit set,
    // then 300 >> 7 = 2. An empty text is the single byte 0.
    std::size_t length = Text.size();
    while (length >= 0x80) {
        Pool += static_cast<char>(0x80 | (length & 0x7F));
        length >>= 7;
    }
    Pool += static_cast<char>(length);
    Pool.append(Text);
}

// The text of Pool at Place.
std::string_view PoolText(std::string_view Pool, std::size_t Place) {
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        // Read as unsigned: where char is signed, a byte from 0x80 up would be negative and pass
        // the test below as the last one.
        const auto byte = static_cast<unsigned char>(Pool[Place++]);
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (byte < 0x80) break;
    }
    // The view points into the pool itself, so it holds only until the pool next grows or is
    // shrunk.
    return Pool.substr(Place, length);
}

// The room a text takes in a pool, at most.
std::size_t PoolRoom(std::string_view Text) { return Text.size() + 5; }

}  // namespace

TSongSet::TSongSet(std::shared_ptr<const TNameTables> Names) : FNames(std::move(Names)) {}

void TSongSet::Add(std::int64_t Id, std::int32_t Album, std::int32_t Artist, std::int32_t Genre, std::string_view Track,
                   std::int64_t Length, std::string_view Title) {
    const std::size_t place = FTexts.size();
    // Checked before anything is appended, so a refused song leaves the set as it was and the cast
    // of place below cannot cut it off.
    if (place + PoolRoom(Title) + PoolRoom(Track) > std::numeric_limits<std::uint32_t>::max())
        throw Exception("The songs chosen hold more text than the song list can show (4 GB).");
    // The record keeps one place for both texts: Track finds its text directly behind the title,
    // so the two must stay adjacent and in this order.
    AppendPoolText(FTexts, Title);
    AppendPoolText(FTexts, Track);
    FSongs.push_back({Id, Length, Album, Artist, Genre, static_cast<std::uint32_t>(place)});
}

void TSongSet::Reserve(std::size_t Songs, std::size_t TextBytes) {
    FSongs.reserve(Songs);
    FTexts.reserve(TextBytes);
}

// With 1000 songs the records are reallocated only when there is room for more than 1000 / 4 * 5 +
// 64 = 1314.
void TSongSet::ShrinkToFit() {
    // Giving back a little room would copy the whole of a large set, which
    // takes more memory for that moment than the room saves.
    if (FSongs.capacity() > FSongs.size() / 4 * 5 + 64) FSongs.shrink_to_fit();
    if (FTexts.capacity() > FTexts.size() / 4 * 5 + 1024) FTexts.shrink_to_fit();
}

std::string_view TSongSet::Title(int Song) const { return PoolText(FTexts, At(Song).Texts); }

std::string_view TSongSet::Track(int Song) const {
    const std::string_view title = Title(Song);
    // The track starts where the title's bytes end: a title "Ab" at place 10 has its length at 10
    // and its letters at 11 and 12, so the track is at 13. An empty title works too, as its view
    // still points into the pool.
    return PoolText(FTexts, static_cast<std::size_t>(title.data() + title.size() - FTexts.data()));
}

std::int32_t TSongSet::NameIndex(int Song, TNameTable Table) const {
    const TSong& song = At(Song);
    switch (Table) {
        case TNameTable::Album: return song.Album;
        case TNameTable::Artist: return song.Artist;
        case TNameTable::Genre: break;
    }
    return song.Genre;
}

std::string_view TSongSet::Name(int Song, TNameTable Table) const {
    const std::int32_t index = NameIndex(Song, Table);
    return index < 0 ? std::string_view() : std::string_view(FNames->Of(Table).Name(index));
}

std::string TSongSet::CellText(int Song, TSongListColumn Column) const {
    switch (Column) {
        case slName:
        case slPlayerName: return std::string(Title(Song));
        case slTrack: return std::string(Track(Song));
        case slAlbum: return std::string(Name(Song, TNameTable::Album));
        case slArtist: return std::string(Name(Song, TNameTable::Artist));
        case slGenre: return std::string(Name(Song, TNameTable::Genre));
        case slLength: return FormatLength(Length(Song));
    }
    return {};
}

// Songs without own texts get no record, which keeps HoldsTagTexts false for a set that has none.
void TSongSet::AddTagTexts(int Song, const TSongTagTexts& Texts) {
    if (Texts.Empty()) return;
    const auto name = [this](const std::string& text) -> std::int32_t {
        if (text.empty()) return -1;
        const std::size_t hash = std::hash<std::string_view>()(text);
        // The index holds hashes, not texts, and different names may share a hash, so the text
        // itself decides.
        for (auto [place, end] = FTagNameIndex.equal_range(hash); place != end; ++place)
            if (TagName(static_cast<std::size_t>(place->second)) == text) return place->second;
        if (FTagNames.size() + text.size() >= std::numeric_limits<std::uint32_t>::max())
            throw Exception("The songs chosen hold more text than the song list can show (4 GB).");
        const auto index = static_cast<std::int32_t>(FTagNameEnds.size());
        FTagNames += text;
        FTagNameEnds.push_back(static_cast<std::uint32_t>(FTagNames.size()));
        FTagNameIndex.emplace(hash, index);
        return index;
    };
    std::uint32_t title = kNoTitle;
    if (!Texts.Title.empty()) {
        // Places stay below kNoTitle, which would otherwise be read as no title.
        if (FTagTitles.size() + PoolRoom(Texts.Title) >= kNoTitle)
            throw Exception("The songs chosen hold more text than the song list can show (4 GB).");
        title = static_cast<std::uint32_t>(FTagTitles.size());
        AppendPoolText(FTagTitles, Texts.Title);
    }
    FOwn.push_back({Song, title, name(Texts.Album), name(Texts.Artist), name(Texts.Genre)});
}

void TSongSet::FinishTagTexts() {
    // Stable, so that among records of one song the first added comes first and is the one unique
    // keeps. OwnOf's binary search relies on this order.
    std::stable_sort(FOwn.begin(), FOwn.end(), [](const TOwn& a, const TOwn& b) { return a.Song < b.Song; });
    // A song given twice keeps its first texts.
    FOwn.erase(std::unique(FOwn.begin(), FOwn.end(), [](const TOwn& a, const TOwn& b) { return a.Song == b.Song; }),
               FOwn.end());
    FOwn.shrink_to_fit();
    FTagTitles.shrink_to_fit();
    FTagNames.shrink_to_fit();
    FTagNameEnds.shrink_to_fit();
    // Only AddTagTexts uses the index; without it, a name added later would be stored a second
    // time.
    FTagNameIndex = {};
}

std::string_view TSongSet::TagName(std::size_t Index) const {
    // Names "abc" and "de" have the ends 3 and 5, so index 1 starts at 3 and is 2 bytes long.
    const std::uint32_t start = Index == 0 ? 0 : FTagNameEnds[Index - 1];
    return std::string_view(FTagNames).substr(start, FTagNameEnds[Index] - start);
}

const TSongSet::TOwn* TSongSet::OwnOf(int Song) const {
    if (FOwn.empty()) return nullptr;
    const auto found =
        std::lower_bound(FOwn.begin(), FOwn.end(), Song, [](const TOwn& own, int song) { return own.Song < song; });
    return found != FOwn.end() && found->Song == Song ? &*found : nullptr;
}

std::string_view TSongSet::TagText(int Song, TSongListColumn Column) const {
    const TOwn* own = OwnOf(Song);
    if (own == nullptr) return {};
    const auto name = [this](std::int32_t index) {
        return index < 0 ? std::string_view() : TagName(static_cast<std::size_t>(index));
    };
    switch (Column) {
        case slName: return own->Title == kNoTitle ? std::string_view() : PoolText(FTagTitles, own->Title);
        case slAlbum: return name(own->Album);
        case slArtist: return name(own->Artist);
        case slGenre: return name(own->Genre);
        // The player's name column has no own text, so it keeps the library's title even where
        // slName shows the tag's.
        default: return {};
    }
}

std::string TSongSet::ShownText(int Song, TSongListColumn Column) const {
    const std::string_view own = TagText(Song, Column);
    // Own texts are UTF-8 already; only the library's Latin-1 text is converted.
    return own.empty() ? Utf8FromLatin1(CellText(Song, Column)) : std::string(own);
}

// The index counts in TagName, not in Names(): the two numberings are unrelated.
std::int32_t TSongSet::TagNameIndex(int Song, TNameTable Table) const {
    const TOwn* own = OwnOf(Song);
    if (own == nullptr) return -1;
    switch (Table) {
        case TNameTable::Album: return own->Album;
        case TNameTable::Artist: return own->Artist;
        case TNameTable::Genre: break;
    }
    return own->Genre;
}

std::vector<std::int32_t> TSongSet::SongsWithTagTexts() const {
    std::vector<std::int32_t> songs;
    songs.reserve(FOwn.size());
    for (const TOwn& own : FOwn) songs.push_back(own.Song);
    return songs;
}

const TFoldedTagTexts& TSongSet::FoldedTagTexts() const {
    // The first result is kept for good, so own texts must be complete and finished before the
    // first call.
    if (FFolded) return *FFolded;
    auto folded = std::make_unique<TFoldedTagTexts>();
    folded->Songs = SongsWithTagTexts();
    folded->TitleEnds.reserve(FOwn.size());
    folded->NameIndexes.reserve(FOwn.size());
    for (const TOwn& own : FOwn) {
        folded->Titles += FoldForSearch(TagText(own.Song, slName));
        // Ends are taken after folding, which may change a text's length. A song without an own
        // title still gets an entry, keeping the lists parallel to Songs.
        folded->TitleEnds.push_back(static_cast<std::uint32_t>(folded->Titles.size()));
        folded->NameIndexes.push_back({own.Album, own.Artist, own.Genre});
    }
    folded->Titles.shrink_to_fit();
    folded->Names.reserve(TagNameCount());
    for (std::size_t name = 0; name < TagNameCount(); ++name) folded->Names.push_back(FoldForSearch(TagName(name)));
    FFolded = std::move(folded);
    return *FFolded;
}

void TSongSet::SetFirstOrder(std::vector<std::int32_t> Order) {
    FFirstOrder = std::make_shared<const std::vector<std::int32_t>>(std::move(Order));
}

std::shared_ptr<const std::vector<std::int32_t>> TSongSet::SharedFirstOrder() const {
    // An order whose size no longer matches, as after further Add calls, gives way to 0, 1, 2 and
    // so on. A new vector is made, so holders of the old one keep it unchanged.
    if (FFirstOrder && FFirstOrder->size() == FSongs.size()) return FFirstOrder;
    // The order the songs were added in.
    auto order = std::make_shared<std::vector<std::int32_t>>(FSongs.size());
    std::iota(order->begin(), order->end(), 0);
    FFirstOrder = std::move(order);
    return FFirstOrder;
}

std::vector<std::int64_t> TSongSet::SongsPerName(TNameTable Table) const {
    std::vector<std::int64_t> counts(static_cast<std::size_t>(FNames->Of(Table).Count()), 0);
    for (int song = 0; song < Count(); ++song) {
        const std::int32_t index = NameIndex(song, Table);
        // Songs whose name row is missing count nowhere, so the counts may add up to less than
        // Count().
        if (index >= 0) ++counts[static_cast<std::size_t>(index)];
    }
    return counts;
}

}  // namespace orvanta
