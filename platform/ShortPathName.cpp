/*
 * Swaps a path's last component for its FAT short name; other volumes return before any folder is
 * read.
 */
#include "platform/ShortPathName.h"

#include "common/PathText.h"
#include "platform/ShortNames.h"
#include "platform/VolumeKind.h"

namespace orvanta {

std::string GetShortPathName(const std::string& Path) {
    if (!IsFatVolume(Path)) return Path;
    const TPathParts parts = SplitAtLastSlash(Path);
    // An empty Folder means the current directory.
    return parts.Folder + TShortNames(parts.Folder.empty() ? "." : parts.Folder).ShortName(parts.Name);
}

}  // namespace orvanta
