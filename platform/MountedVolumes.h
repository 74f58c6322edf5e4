#pragma once
// The mounted volumes that a user would export the library to: read from the
// kernel's mount table, without the system's own machinery (pseudo file
// systems, the places under /proc, /sys, /dev, /run, /boot and /snap), without
// what is not ready or that this program's user may not write; a read-only
// volume is listed as such, so that the user sees why it takes no export.
// The user's own mounts come first.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// One line of a mount table in the form of /proc/self/mountinfo, its escapes
// (\040 for a blank, ...) undone.
struct TMountEntry {
    unsigned Major = 0;  // the device of the mounted file system
    unsigned Minor = 0;
    std::string MountPoint;
    std::string FileSystem;  // "vfat", "ext4", "fuse.sshfs", ...
    std::string Source;      // "/dev/sdb1", ...
    bool ReadOnly = false;   // mounted read-only, or its file system is
};

// The entries of a mount table's text, in its order; lines that are not in
// its form are passed over.
std::vector<TMountEntry> ParseMountInfo(std::string_view Text);

// Where removable media and the user's own mounts go: /media, /run/media and
// /mnt, and anything below them.
bool IsUserMountPlace(std::string_view MountPoint);

// Whether the entry is offered for an export, by what the table says: a real
// file system (memory file systems only in the user's places), not in a place
// of the system's own; a read-only one is offered as such.
bool IsExportCandidate(const TMountEntry& Entry);

struct TExportVolume {
    std::string RootFolder;  // the mount point, ending in "/"
    std::string Label;       // the file system's label, or the mount point's folder name
    std::uint64_t FreeBytes = 0;
    bool UserMount = false;  // IsUserMountPlace
    bool ReadOnly = false;   // mounted read-only: shown, but it takes no export
};

// The candidates of the mount table MountInfo that are there now: the last
// mount on each point (it hides those before it), a folder, ready (its free
// space can be read) and, unless it is read-only, writable by this program's
// user; the root file system only for root, the one user who writes there. Labels come from
// the links of LabelFolder (as /dev/disk/by-label holds them) to the block
// device of the volume. User mounts first, then the others, each group by
// path.
std::vector<TExportVolume> ExportVolumes(std::string_view MountInfo, const std::string& LabelFolder);

// ExportVolumes of /proc/self/mountinfo and /dev/disk/by-label. An unreadable
// mount table gives none.
std::vector<TExportVolume> MountedExportVolumes();

// How a volume is offered (UTF-8): "PLAYER — /media/me/PLAYER (3.2 GB free)",
// "CD — /media/me/CD (read-only)".
std::string VolumeCaption(const TExportVolume& Volume);

}  // namespace orvanta
