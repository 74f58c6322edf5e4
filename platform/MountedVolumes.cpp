/*
 * Turns the text of a mount table into the volumes offered for an export, in two stages.
 * ParseMountInfo splits the lines into entries, and IsExportCandidate judges an entry by its text
 * alone; ExportVolumes then asks the running system about what is left: whether the folder is
 * there, may be written and reports its free space. Labels come from a folder of links and are
 * joined to the entries by device number, with the mount point's folder name as the fallback.
 * Nothing is kept between calls, so each one works from the table it is given.
 */
#include "platform/MountedVolumes.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "common/Exception.h"
#include "common/PathText.h"
#include "common/SizeText.h"
#include "platform/FreeSpace.h"

namespace orvanta {

namespace {

// File systems of the kernel's and the desktop's own machinery, which hold
// nothing a player could take.
constexpr std::string_view kPseudoFileSystems[] = {
    "proc",      "sysfs",       "cgroup",          "cgroup2",     "devtmpfs",   "devpts",        "mqueue",
    "hugetlbfs", "debugfs",     "tracefs",         "securityfs",  "pstore",     "bpf",           "configfs",
    "fusectl",   "binfmt_misc", "autofs",          "efivarfs",    "selinuxfs",  "rpc_pipefs",    "nsfs",
    "overlay",   "squashfs",    "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs", "fuse.snapfuse",
};

// File systems in memory: a volume only where a user mounted one.
constexpr std::string_view kMemoryFileSystems[] = {"tmpfs", "ramfs"};

// The system's own places (each with everything below it); /run/media is the
// user's, though it lies under /run.
constexpr std::string_view kSystemPlaces[] = {"/proc", "/sys", "/dev", "/run", "/boot", "/snap"};
constexpr std::string_view kUserPlaces[] = {"/media", "/run/media", "/mnt"};

template <std::size_t N>
bool OneOf(std::string_view Text, const std::string_view (&Texts)[N]) {
    return std::find(std::begin(Texts), std::end(Texts), Text) != std::end(Texts);
}

// Whether Path is Place or lies below it.
bool IsAtOrBelow(std::string_view Path, std::string_view Place) {
    // The character after the prefix must be a slash, or "/media2" would count as below "/media".
    // Place therefore has to be given without a trailing slash.
    return Path.substr(0, Place.size()) == Place && (Path.size() == Place.size() || Path[Place.size()] == '/');
}

template <std::size_t N>
bool IsAtOrBelowAny(std::string_view Path, const std::string_view (&Places)[N]) {
    return std::any_of(std::begin(Places), std::end(Places),
                       [&](std::string_view place) { return IsAtOrBelow(Path, place); });
}

// The table's octal escapes (\040 for a blank, \011, \012, \134) undone.
std::string Unescaped(std::string_view Field) {
    std::string text;
    text.reserve(Field.size());
    for (std::size_t i = 0; i < Field.size(); ++i) {
        const auto octal = [&](std::size_t at) { return at < Field.size() && Field[at] >= '0' && Field[at] <= '7'; };
        // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank. The result is not looked at again, so
        // "\134040" becomes the four characters "\040". A backslash without three octal digits
        // after it stays as it is.
        if (Field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            text += static_cast<char>((Field[i + 1] - '0') * 64 + (Field[i + 2] - '0') * 8 + (Field[i + 3] - '0'));
            i += 3;
        } else {
            text += Field[i];
        }
    }
    return text;
}

// One blank between fields; a field may be empty (a mount whose source is "").
std::vector<std::string_view> Fields(std::string_view Line) {
    // The fields are views into Line's text and are valid only as long as that text is. Two blanks
    // in a row give an empty field between them, which keeps the later fields at their index.
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < Line.size()) {
        const std::size_t blank = Line.find(' ', start);
        const std::size_t end = blank == std::string_view::npos ? Line.size() : blank;
        fields.push_back(Line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// Compares whole items between commas: "ro" is found in "ro,relatime" but not in
// "rw,errors=remount-ro".
bool HasOption(std::string_view Options, std::string_view Option) {
    std::size_t start = 0;
    while (start <= Options.size()) {
        const std::size_t comma = Options.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? Options.size() : comma;
        if (Options.substr(start, end - start) == Option) return true;
        start = end + 1;
    }
    return false;
}

// Takes "8:17" as major 8 and minor 17. Without a colon, with an empty side or with anything but
// digits it returns false; Major may have been written by then, so the caller must drop both
// numbers.
bool ReadDevice(std::string_view Field, unsigned& Major, unsigned& Minor) {
    const std::size_t colon = Field.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == Field.size()) return false;
    const auto number = [](std::string_view digits, unsigned& value) {
        value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        return true;
    };
    return number(Field.substr(0, colon), Major) && number(Field.substr(colon + 1), Minor);
}

// The label folder's names carry udev's escapes: "\x20" for a blank.
std::string LabelFromLinkName(std::string_view Name) {
    std::string label;
    const auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < Name.size(); ++i) {
        // An escape takes four characters, and both digits are checked before hex's -1 could enter
        // the sum: "\x20" gives 2 * 16 + 0 = 32.
        if (Name[i] == '\\' && i + 3 < Name.size() && Name[i + 1] == 'x' && hex(Name[i + 2]) >= 0 &&
            hex(Name[i + 3]) >= 0) {
            label += static_cast<char>(hex(Name[i + 2]) * 16 + hex(Name[i + 3]));
            i += 3;
        } else {
            label += Name[i];
        }
    }
    return label;
}

// The label of each block device that LabelFolder's links point to.
std::map<dev_t, std::string> LabelsByDevice(const std::string& LabelFolder) {
    std::map<dev_t, std::string> labels;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(LabelFolder.c_str()), ::closedir);
    // Without the folder no volume has a label, and ExportVolumes falls back to folder names.
    if (!folder) return labels;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat device {};
        // stat follows the link, so st_rdev below is the number of the device it leads to; a link
        // that leads nowhere is passed over.
        if (::stat((WithTrailingSlash(LabelFolder) + name).c_str(), &device) != 0 || !S_ISBLK(device.st_mode)) continue;
        // emplace keeps the first name met when several links lead to one device.
        labels.emplace(device.st_rdev, LabelFromLinkName(name));
    }
    return labels;
}

std::string FolderName(const std::string& MountPoint) {
    if (MountPoint == "/") return "File System";
    return SplitAtLastSlash(MountPoint).Name;
}

}  // namespace

std::vector<TMountEntry> ParseMountInfo(std::string_view Text) {
    std::vector<TMountEntry> entries;
    std::size_t start = 0;
    while (start < Text.size()) {
        const std::size_t newline = Text.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? Text.size() : newline;
        const std::vector<std::string_view> fields = Fields(Text.substr(start, end - start));
        start = end + 1;
        // id, parent, major:minor, root, mount point, options, optional
        // fields up to "-", then the file system type, source and its options.
        const auto separator = std::find(fields.begin() + std::min<std::size_t>(fields.size(), 6), fields.end(), "-");
        // Six fixed fields, the "-" and three after it make at least ten. Four fields from the
        // separator on keep separator[1] to separator[3] in range.
        if (fields.size() < 10 || separator == fields.end() || fields.end() - separator < 4) continue;
        TMountEntry entry;
        if (!ReadDevice(fields[2], entry.Major, entry.Minor)) continue;
        // Unescaping has to wait until the line is split, or a blank in a folder's name would cut
        // the field in two.
        entry.MountPoint = Unescaped(fields[4]);
        entry.FileSystem = Unescaped(separator[1]);
        entry.Source = Unescaped(separator[2]);
        entry.ReadOnly = HasOption(fields[5], "ro") || HasOption(separator[3], "ro");
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool IsUserMountPlace(std::string_view MountPoint) { return IsAtOrBelowAny(MountPoint, kUserPlaces); }

// The user's places outrank the system's: /run/media/me/PLAYER passes though it lies below /run,
// and a tmpfs passes at /mnt/ram but not at /tmp. A pseudo file system is refused wherever it is
// mounted.
bool IsExportCandidate(const TMountEntry& Entry) {
    if (OneOf(Entry.FileSystem, kPseudoFileSystems)) return false;
    const bool user_place = IsUserMountPlace(Entry.MountPoint);
    if (OneOf(Entry.FileSystem, kMemoryFileSystems) && !user_place) return false;
    return user_place || !IsAtOrBelowAny(Entry.MountPoint, kSystemPlaces);
}

std::vector<TExportVolume> ExportVolumes(std::string_view MountInfo, const std::string& LabelFolder) {
    const std::vector<TMountEntry> entries = ParseMountInfo(MountInfo);
    // A later mount on the same point hides the earlier ones.
    std::map<std::string, const TMountEntry*> visible;
    // Assignment replaces an earlier entry, where emplace would keep it. The pointers hold because
    // entries is not changed after this.
    for (const TMountEntry& entry : entries) visible[entry.MountPoint] = &entry;

    const std::map<dev_t, std::string> labels = LabelsByDevice(LabelFolder);
    std::vector<TExportVolume> volumes;
    for (const auto& [mount_point, entry] : visible) {
        if (!IsExportCandidate(*entry)) continue;
        struct stat folder {};
        // Leaves out a mount point that has gone since the table was read, and one that is a
        // single file, as a bind mount can be.
        if (::stat(mount_point.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) continue;
        if (mount_point == "/" && ::geteuid() != 0) continue;
        // A read-only volume would fail the write check, so it skips it and stays in the list.
        if (!entry->ReadOnly && ::access(mount_point.c_str(), W_OK) != 0) continue;
        TExportVolume volume;
        try {
            volume.FreeBytes = GetFreeSpace(mount_point).FreeBytes;
        } catch (const Exception&) {
            continue;  // not ready
        }
        volume.RootFolder = WithTrailingSlash(mount_point);
        // makedev builds the same kind of number that LabelsByDevice took from st_rdev. A mount
        // with no block device behind it, such as a network share, finds no label here.
        const auto label = labels.find(makedev(entry->Major, entry->Minor));
        volume.Label = label != labels.end() && !label->second.empty() ? label->second : FolderName(mount_point);
        volume.UserMount = IsUserMountPlace(mount_point);
        volume.ReadOnly = entry->ReadOnly;
        volumes.push_back(std::move(volume));
    }
    // The map gave them by path; the user's own go first.
    std::stable_partition(volumes.begin(), volumes.end(), [](const TExportVolume& v) { return v.UserMount; });
    return volumes;
}

std::vector<TExportVolume> MountedExportVolumes() {
    std::ifstream table("/proc/self/mountinfo", std::ios::binary);
    // Reads to the end instead of asking for a size, which files under /proc report as 0. The
    // parentheses around the first argument keep the line from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(table)), std::istreambuf_iterator<char>());
    return ExportVolumes(text, "/dev/disk/by-label");
}

std::string VolumeCaption(const TExportVolume& Volume) {
    std::string path = Volume.RootFolder;
    // Drops the slash that ExportVolumes added, except for the root, whose path is nothing but
    // that slash.
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return Volume.Label + " \u2014 " + path + " (" + (Volume.ReadOnly ? "read-only" : FreeSpaceText(Volume.FreeBytes)) +
           ")";
}

}  // namespace orvanta
