#include "import/TagReading.h"

#include <cstdint>

#include "common/PathText.h"
#include "common/Utf8Text.h"
#include "import/ActiveSong.h"
#include "tags/ID3Engine.h"
#include "tags/TextPayload.h"
#include "tags/TrailingTags.h"

namespace orvanta {

namespace {

// "0" is the track that an ID3v1 record without one gives.
bool IsMissing(const std::string& Text, bool Track) { return Text.empty() || (Track && Text == "0"); }

void Fill(std::string& Text, const std::string& From, bool Track = false) {
    if (IsMissing(Text, Track) && !IsMissing(From, Track)) Text = From;
}

}  // namespace

std::unique_ptr<TID3Engine> ImportTagEngine() {
    auto engine = std::make_unique<TID3Engine>();
    engine->SetFullID3TagSeek(false);
    engine->SetWriteID3V1(false);
    return engine;
}

TSongTags SongTagsOf(const TID3Engine& Engine) {
    TSongTags tags{Engine.Title(), Engine.Artist(), Engine.Album(), Engine.Genre(), Engine.Track()};
    // The common file has all five in its ID3v2 tag: nothing more is read.
    if (!IsMissing(tags.Title, false) && !IsMissing(tags.Artist, false) && !IsMissing(tags.Album, false) &&
        !IsMissing(tags.Genre, false) && !IsMissing(tags.Track, true))
        return tags;
    const TTrailingTags trailing = Engine.ReadTrailingTags();
    // ID3 first: the ID3v1 record's texts, then the APEv2 tag's. The record's
    // genre is left out here: its byte cannot say "none" (0 is Blues, and
    // writers put 0 for a genre without a number), so a tag that names no
    // genre would gain one.
    if (trailing.ID3V1) {
        Fill(tags.Title, trailing.ID3V1->Title);
        Fill(tags.Artist, trailing.ID3V1->Artist);
        Fill(tags.Album, trailing.ID3V1->Album);
        Fill(tags.Track, std::to_string(trailing.ID3V1->Track), true);
    }
    if (trailing.Ape) {
        Fill(tags.Title, trailing.Ape->Title);
        Fill(tags.Artist, trailing.Ape->Artist);
        Fill(tags.Album, trailing.Ape->Album);
        Fill(tags.Genre, trailing.Ape->Genre);
        Fill(tags.Track, trailing.Ape->Track, true);
    }
    return tags;
}

TSongTags ReadSongTags(TID3Engine& Engine, const std::string& Path) {
    const TActiveSong active(Engine, Path);
    return SongTagsOf(Engine);
}

std::string FileNameTitle(const std::string& Path) {
    std::string name = SplitAtLastSlash(Path).Name;
    // A name that is all extension (".mp3") keeps it: it is all there is.
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
    return DecodeText(IsValidUtf8(name) ? Utf8Encoding : Latin1Encoding, bytes, name.size());
}

TSongTags WithFileNameTitle(TSongTags Tags, const std::string& Path) {
    if (Tags.Title.empty()) Tags.Title = FileNameTitle(Path);
    return Tags;
}

TSongTags ReadLibraryTags(TID3Engine& Engine, const std::string& Path) {
    return WithFileNameTitle(ReadSongTags(Engine, Path), Path);
}

}  // namespace orvanta
