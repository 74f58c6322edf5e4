/*
 * Turns statvfs block counts into bytes and rounds file sizes up to whole allocation units.
 */
#include "platform/FreeSpace.h"

#include <sys/statvfs.h>

#include <cerrno>

#include "common/Exception.h"
#include "common/SystemText.h"

namespace orvanta {

TFreeSpace GetFreeSpace(const std::string& Folder) {
    struct statvfs volume {};
    if (::statvfs(Folder.c_str(), &volume) != 0)
        throw Exception(FileErrorText("Cannot read the free space of %s", Folder, errno));
    TFreeSpace result;
    // The block counts are in units of f_frsize; the fallbacks keep the unit above 0.
    result.AllocationUnit = volume.f_frsize > 0 ? volume.f_frsize : (volume.f_bsize > 0 ? volume.f_bsize : 1);
    result.FreeBytes = static_cast<std::uint64_t>(volume.f_bavail) * result.AllocationUnit;
    result.TotalBytes = static_cast<std::uint64_t>(volume.f_blocks) * result.AllocationUnit;
    return result;
}

std::uint64_t AllocatedSize(std::uint64_t Size, std::uint64_t Unit) {
    if (Unit <= 1) return Size;
    // With Unit 4096, 1 gives 4096, 4096 stays and 4097 gives 8192.
    return (Size + Unit - 1) / Unit * Unit;
}

}  // namespace orvanta
