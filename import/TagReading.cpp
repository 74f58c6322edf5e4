#include "import/TagReading.h"

#include "import/ActiveSong.h"
#include "tags/ID3Engine.h"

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

}  // namespace orvanta
