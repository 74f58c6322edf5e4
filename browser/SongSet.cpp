#include "browser/SongSet.h"

#include <cstring>
#include <limits>
#include <numeric>

#include "browser/LengthText.h"
#include "common/Exception.h"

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
        case slName: return std::string(Title(Song));
        case slTrack: return std::string(Track(Song));
        case slAlbum: return std::string(Name(Song, TNameTable::Album));
        case slArtist: return std::string(Name(Song, TNameTable::Artist));
        case slGenre: return std::string(Name(Song, TNameTable::Genre));
        case slLength: return FormatLength(Length(Song));
    }
    return {};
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
