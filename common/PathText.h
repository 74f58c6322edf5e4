#pragma once
// Paths as the program holds them: bytes, "/" the only separator, a folder
// written with a trailing "/" so that folder and file name join by
// concatenation.

#include <string>
#include <string_view>

namespace orvanta {

// Folder with one "/" at its end (added when missing; an empty folder stays
// empty).
inline std::string WithTrailingSlash(std::string Folder) {
    if (!Folder.empty() && Folder.back() != '/') Folder += '/';
    return Folder;
}

// A path split after its last "/": the folder part keeps the "/", and is
// empty when the path has none; the name is the rest, and empty when the path
// ends in "/".
struct TPathParts {
    std::string Folder;
    std::string Name;
};

inline TPathParts SplitAtLastSlash(std::string_view Path) {
    const auto slash = Path.rfind('/');
    if (slash == std::string_view::npos) return {std::string(), std::string(Path)};
    return {std::string(Path.substr(0, slash + 1)), std::string(Path.substr(slash + 1))};
}

}  // namespace orvanta
