/*
 * Asks the kernel through statfs which file system holds a path, raising if the call fails.
 */
#include "platform/VolumeKind.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <cerrno>

#include "common/Exception.h"
#include "common/SystemText.h"

namespace orvanta {

bool IsFatVolume(const std::string& Path) {
    struct statfs volume {};
    if (::statfs(Path.c_str(), &volume) != 0)
        throw Exception(FileErrorText("Cannot examine the file system of %s", Path, errno));
    // Linux reports this number for both msdos and vfat mounts.
    return volume.f_type == MSDOS_SUPER_MAGIC;
}

}  // namespace orvanta
