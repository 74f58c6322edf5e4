#include "platform/ShortPathName.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <cerrno>

#include "common/Exception.h"
#include "common/PathText.h"
#include "common/SystemText.h"
#include "platform/ShortNames.h"

namespace orvanta {

bool IsFatVolume(const std::string& Path) {
    struct statfs volume {};
    if (::statfs(Path.c_str(), &volume) != 0)
        throw Exception(FileErrorText("Cannot examine the file system of %s", Path, errno));
    return volume.f_type == MSDOS_SUPER_MAGIC;
}

std::string GetShortPathName(const std::string& Path) {
    if (!IsFatVolume(Path)) return Path;
    const TPathParts parts = SplitAtLastSlash(Path);
    return parts.Folder + TShortNames(parts.Folder.empty() ? "." : parts.Folder).ShortName(parts.Name);
}

}  // namespace orvanta
