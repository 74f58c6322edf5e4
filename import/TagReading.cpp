#include "import/TagReading.h"

#include <cstdint>

#include "common/PathText.h"
#include "common/Utf8Text.h"
#include "import/ActiveSong.h"
#include "tags/ID3Engine.h"
#include "tags/TextPayload.h"

namespace orvanta {

std::unique_ptr<TID3Engine> ImportTagEngine() {
    auto engine = std::make_unique<TID3Engine>();
    engine->SetFullID3TagSeek(false);
    engine->SetWriteID3V1(false);
    return engine;
}

TSongTags SongTagsOf(const TID3Engine& Engine) {
    return {Engine.Title(), Engine.Artist(), Engine.Album(), Engine.Genre(), Engine.Track()};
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
