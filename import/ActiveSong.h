#pragma once
// The tag engine active on one song file while the object lives: how the
// import, the tag editor and the update from the files read a song's tag.

#include <string>

namespace orvanta {

class TID3Engine;

class TActiveSong {
public:
    // Activates Engine on Path. The engine leaves a file alone that it cannot
    // open; that raises EImportError "Cannot read the tag of "…". <reason>".
    // Whatever the activation itself raises passes on, the engine inactive.
    TActiveSong(TID3Engine& Engine, const std::string& Path);
    // Deactivates the engine, so that no file stays open and the next song's
    // file name is taken. Closing writes nothing; it raises nothing.
    ~TActiveSong();
    TActiveSong(const TActiveSong&) = delete;
    TActiveSong& operator=(const TActiveSong&) = delete;

private:
    TID3Engine& FEngine;
};

}  // namespace orvanta
