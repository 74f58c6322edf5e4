#pragma once
// A file with given bytes in a temporary folder, and an engine on it; running
// code without the rights of root.

#include <functional>
#include <string>

#include "support/TempDir.h"
#include "tags/ID3Engine.h"

namespace orvanta {

class TagFile {
public:
    explicit TagFile(const std::string& Bytes, const std::string& Name = "song.mp3") : path_(dir_ / Name) {
        WriteFile(path_, Bytes);
    }
    std::string Path() const { return path_.string(); }
    std::string Bytes() const { return ReadFile(path_); }
    const TempDir& Dir() const { return dir_; }

    // An engine activated on the file (the program's settings: no full seek,
    // no ID3v1 writing).
    TID3Engine& Open(bool FullSeek = false) {
        engine_.SetFileName(Path());
        engine_.SetFullID3TagSeek(FullSeek);
        engine_.SetActive(true);
        return engine_;
    }
    TID3Engine& Engine() { return engine_; }

private:
    TempDir dir_;
    std::filesystem::path path_;
    TID3Engine engine_;
};

// Runs Body in a child process that, when the tests run as root (who may
// write any file), takes the user "nobody"; returns what Body returned, or
// "child failed".
std::string RunUnprivileged(const std::function<std::string()>& Body);

}  // namespace orvanta
