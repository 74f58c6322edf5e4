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

void AppendPoolText(std::string& Pool, std::string_view Text) {
    const auto length = static_cast<std::uint32_t>(Text.size());
    char bytes[sizeof length];
    std::memcpy(bytes, &length, sizeof length);
    Pool.append(bytes, sizeof length);
    Pool.append(Text);
}

}  // namespace

TSongSet::TSongSet(std::shared_ptr<const TNameTables> Names) : FNames(std::move(Names)) {}

void TSongSet::Add(std::int64_t Id, std::int32_t Album, std::int32_t Artist, std::int32_t Genre, std::string_view Track,
                   std::int64_t Length, std::string_view Title) {
    const std::size_t place = FTexts.size();
    if (place + Title.size() + Track.size() + 8 > std::numeric_limits<std::uint32_t>::max())
        throw Exception("The songs chosen hold more text than the song list can show (4 GB).");
    AppendPoolText(FTexts, Title);
    AppendPoolText(FTexts, Track);
    FSongs.push_back({Id, Length, Album, Artist, Genre, static_cast<std::uint32_t>(place)});
}

void TSongSet::Reserve(std::size_t Songs, std::size_t TextBytes) {
    FSongs.reserve(Songs);
    FTexts.reserve(TextBytes);
}

void TSongSet::ShrinkToFit() {
    FSongs.shrink_to_fit();
    FTexts.shrink_to_fit();
}

std::string_view TSongSet::PoolText(std::size_t Place) const {
    std::uint32_t length = 0;
    std::memcpy(&length, FTexts.data() + Place, sizeof length);
    return std::string_view(FTexts).substr(Place + sizeof length, length);
}

std::string_view TSongSet::Title(int Song) const { return PoolText(At(Song).Texts); }

std::string_view TSongSet::Track(int Song) const {
    const std::size_t title = At(Song).Texts;
    return PoolText(title + 4 + PoolText(title).size());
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

void TSongSet::AddTagTexts(int Song, const TSongTagTexts& Texts) {
    if (Texts.Empty()) return;
    const auto name = [this](const std::string& text) -> std::int32_t {
        if (text.empty()) return -1;
        const auto [place, added] = FTagNameIndex.try_emplace(text, static_cast<std::int32_t>(FTagNames.size()));
        if (added) FTagNames.push_back(text);
        return place->second;
    };
    std::uint32_t title = kNoTitle;
    if (!Texts.Title.empty()) {
        if (FTagTitles.size() + Texts.Title.size() + 4 >= kNoTitle)
            throw Exception("The songs chosen hold more text than the song list can show (4 GB).");
        title = static_cast<std::uint32_t>(FTagTitles.size());
        AppendPoolText(FTagTitles, Texts.Title);
    }
    FOwn.push_back({Song, title, name(Texts.Album), name(Texts.Artist), name(Texts.Genre)});
}

void TSongSet::FinishTagTexts() {
    std::stable_sort(FOwn.begin(), FOwn.end(), [](const TOwn& a, const TOwn& b) { return a.Song < b.Song; });
    // A song given twice keeps its first texts.
    FOwn.erase(std::unique(FOwn.begin(), FOwn.end(), [](const TOwn& a, const TOwn& b) { return a.Song == b.Song; }),
               FOwn.end());
    FOwn.shrink_to_fit();
    FTagTitles.shrink_to_fit();
    FTagNameIndex = {};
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
        return index < 0 ? std::string_view() : std::string_view(FTagNames[static_cast<std::size_t>(index)]);
    };
    switch (Column) {
        case slName: {
            if (own->Title == kNoTitle) return {};
            std::uint32_t length = 0;
            std::memcpy(&length, FTagTitles.data() + own->Title, sizeof length);
            return std::string_view(FTagTitles).substr(own->Title + sizeof length, length);
        }
        case slAlbum: return name(own->Album);
        case slArtist: return name(own->Artist);
        case slGenre: return name(own->Genre);
        default: return {};
    }
}

std::string TSongSet::ShownText(int Song, TSongListColumn Column) const {
    const std::string_view own = TagText(Song, Column);
    return own.empty() ? Utf8FromLatin1(CellText(Song, Column)) : std::string(own);
}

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
    if (FFolded) return *FFolded;
    auto folded = std::make_unique<TFoldedTagTexts>();
    folded->Songs = SongsWithTagTexts();
    folded->TitleEnds.reserve(FOwn.size());
    folded->NameIndexes.reserve(FOwn.size());
    for (const TOwn& own : FOwn) {
        folded->Titles += FoldForSearch(TagText(own.Song, slName));
        folded->TitleEnds.push_back(static_cast<std::uint32_t>(folded->Titles.size()));
        folded->NameIndexes.push_back({own.Album, own.Artist, own.Genre});
    }
    folded->Titles.shrink_to_fit();
    folded->Names.reserve(FTagNames.size());
    for (const std::string& name : FTagNames) folded->Names.push_back(FoldForSearch(name));
    FFolded = std::move(folded);
    return *FFolded;
}

std::vector<std::int32_t> TSongSet::FirstOrder() const {
    if (!FFirstOrder.empty() || FSongs.empty()) return FFirstOrder;
    std::vector<std::int32_t> order(FSongs.size());
    std::iota(order.begin(), order.end(), 0);
    return order;
}

std::vector<std::int64_t> TSongSet::SongsPerName(TNameTable Table) const {
    std::vector<std::int64_t> counts(static_cast<std::size_t>(FNames->Of(Table).Count()), 0);
    for (int song = 0; song < Count(); ++song) {
        const std::int32_t index = NameIndex(song, Table);
        if (index >= 0) ++counts[static_cast<std::size_t>(index)];
    }
    return counts;
}

}  // namespace orvanta
