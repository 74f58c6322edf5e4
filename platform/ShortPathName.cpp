#include "platform/ShortPathName.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <cerrno>
#include <cstring>

#include "common/Exception.h"
#include "platform/ShortNames.h"

namespace {

std::string SystemText(int error) { return std::strerror(error); }

}  // namespace

bool IsFatVolume(const std::string& Path) {
    struct statfs volume {};
    if (::statfs(Path.c_str(), &volume) != 0)
        throw Exception("Cannot examine the file system of \"" + Path + "\": " + SystemText(errno));
    return volume.f_type == MSDOS_SUPER_MAGIC;
}

std::string GetShortPathName(const std::string& Path) {
    if (!IsFatVolume(Path)) return Path;
    const auto slash = Path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : Path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? Path : Path.substr(slash + 1);
    const std::string prefix = slash == std::string::npos ? "" : folder;
    return prefix + TShortNames(folder).ShortName(name);
}
