#include "platform/ShortPathName.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "common/AsciiText.h"
#include "common/Exception.h"
#include "platform/FileDescriptor.h"

namespace {

std::string SystemText(int error) { return std::strerror(error); }

// The short name of Name in Folder, read entry by entry: the kernel returns
// each entry's short name in the first record and its long name, if it has
// one, in the second.
std::string ShortNameInFolder(const std::string& Folder, const std::string& Name) {
    TFileDescriptor folder(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Handle() < 0) throw Exception("Cannot read the folder \"" + Folder + "\": " + SystemText(errno));
    std::string caseless_match;
    for (;;) {
        __fat_dirent entries[2] = {};
        const int result = ::ioctl(folder.Handle(), VFAT_IOCTL_READDIR_BOTH, entries);
        if (result < 0)
            throw Exception("Cannot read the short names of the folder \"" + Folder + "\": " + SystemText(errno));
        if (result == 0) break;  // end of the folder
        const std::string short_name(entries[0].d_name, entries[0].d_reclen);
        const std::string long_name =
            entries[1].d_reclen > 0 ? std::string(entries[1].d_name, entries[1].d_reclen) : short_name;
        if (long_name == Name) return short_name;
        // FAT compares names without regard to case; an exact match wins.
        if (caseless_match.empty() && SameIgnoringAsciiCase(long_name, Name)) caseless_match = short_name;
    }
    if (!caseless_match.empty()) return caseless_match;
    throw Exception("The folder \"" + Folder + "\" holds no file \"" + Name + "\" to take the short name of");
}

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
    return prefix + ShortNameInFolder(folder, name);
}
