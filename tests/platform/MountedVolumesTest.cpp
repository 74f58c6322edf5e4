// The volumes offered for an export: the mount table read, the rule that
// keeps the system's own mounts out, on real mounts made here (as root) and,
// for kinds this machine cannot mount, on mount table lines.

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "common/SizeText.h"
#include "platform/MountedVolumes.h"
#include "support/TempDir.h"
#include "support/TestMount.h"

namespace orvanta {

namespace fs = std::filesystem;

namespace {

// A line holds the device number, root, mount point and mount options, then optional fields up to
// a lone dash, then the file system, its source and its options. There are none, one or two
// optional fields here, so counting fields from the left without looking for the dash would give a
// wrong file system.
TEST(ParseMountInfo, ReadsEachLineWithItsEscapesUndone) {
    const std::string table =
        "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw,errors=continue\n"
        "40 28 8:17 / /media/me/MY\\040PLAYER rw,nosuid shared:5 master:2 - vfat /dev/sdb1 rw,uid=1000\n"
        "41 28 8:33 / /media/me/CD ro,nosuid - iso9660 /dev/sr0 ro\n"
        "42 28 8:34 / /media/me/LOCKED rw - ext4 /dev/sdc1 ro,errors=remount-ro\n"
        "not a mount line\n"
        "43 28 x:1 / /bad rw - ext4 /dev/sdd1 rw\n"
        "44 28 0:50 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
        "45 28 0:51 / /media/me/RAM rw - tmpfs  rw";  // a source given as ""
    const std::vector<TMountEntry> entries = ParseMountInfo(table);
    // Eight lines give six entries. The line that is no mount and the one with x as its major
    // number are dropped without an error, so the gvfs line, seventh in the table, is entries[4].
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].Major, 98u);
    EXPECT_EQ(entries[0].Minor, 0u);
    // The fifth field. The fourth, /mnt1, is the folder inside the file system that is mounted
    // there.
    EXPECT_EQ(entries[0].MountPoint, "/mnt/parent");
    EXPECT_EQ(entries[0].FileSystem, "ext3");
    EXPECT_EQ(entries[0].Source, "/dev/root");
    EXPECT_FALSE(entries[0].ReadOnly);
    // The table writes a space as \040, in octal, because plain spaces part its fields.
    EXPECT_EQ(entries[1].MountPoint, "/media/me/MY PLAYER");
    EXPECT_EQ(entries[1].FileSystem, "vfat");
    EXPECT_EQ(entries[1].Minor, 17u);
    EXPECT_TRUE(entries[2].ReadOnly);  // the mount's own options
    EXPECT_TRUE(entries[3].ReadOnly);  // the file system's options
    EXPECT_EQ(entries[4].FileSystem, "fuse.gvfsd-fuse");
    EXPECT_EQ(entries[5].FileSystem, "tmpfs");
    // Two spaces in a row enclose an empty field. Taken as one gap, they would make rw the source.
    EXPECT_EQ(entries[5].Source, "");
    EXPECT_FALSE(entries[5].ReadOnly);
}

struct CandidateCase {
    const char* Name;
    const char* FileSystem;
    const char* MountPoint;
    // Part of the entry that is tested, while Candidate is the answer expected for it.
    bool ReadOnly;
    bool Candidate;
};

void PrintTo(const CandidateCase& c, std::ostream* out) { *out << c.Name; }

class ExportCandidateTest : public ::testing::TestWithParam<CandidateCase> {};

// What the mount table alone decides, for kinds of mounts that a test machine
// cannot make (a player's FAT volume, the system's boot volume, snaps, ...).
TEST_P(ExportCandidateTest, FollowsTheMountTable) {
    const CandidateCase& c = GetParam();
    // Device number and source are left unset, so the answer rests on file system, mount point and
    // the read-only flag.
    TMountEntry entry;
    entry.FileSystem = c.FileSystem;
    entry.MountPoint = c.MountPoint;
    entry.ReadOnly = c.ReadOnly;
    EXPECT_EQ(IsExportCandidate(entry), c.Candidate);
}

// Many cases matter as pairs. The root is offered as ext4 but not as overlay; /devices is offered
// although /dev/shm is not, so whole folder names must be compared; tmpfs is offered under /media
// but not at /tmp, while proc stays out even under /mnt. Being read-only does not exclude a volume
// by itself: the vfat one is offered, the snap is not.
constexpr CandidateCase kCandidateCases[] = {
    {"PlayerInMedia", "vfat", "/media/me/PLAYER", false, true},
    {"StickInRunMedia", "exfat", "/run/media/me/STICK", false, true},
    {"NtfsThroughFuse", "fuseblk", "/media/me/DISK", false, true},
    {"DiskInMnt", "ext4", "/mnt/data", false, true},
    {"HomeVolume", "ext4", "/home", false, true},
    {"SystemRoot", "ext4", "/", false, true},
    {"PlacesThatOnlyBeginLikeTheSystems", "ext4", "/devices", false, true},
    {"ReadOnlyPlayer", "vfat", "/media/me/CD", true, true},  // offered as read-only
    {"Boot", "ext4", "/boot", false, false},
    {"BootFirmware", "vfat", "/boot/efi", false, false},
    {"Snap", "squashfs", "/snap/core/1", true, false},
    {"SnapWritable", "ext4", "/snap/x", false, false},
    {"RunButNotRunMedia", "ext4", "/run/lock", false, false},
    {"DeviceFolder", "tmpfs", "/dev/shm", false, false},
    {"Proc", "proc", "/proc", false, false},
    {"Sysfs", "sysfs", "/sys", false, false},
    {"Cgroup", "cgroup2", "/sys/fs/cgroup", false, false},
    {"ContainerRoot", "overlay", "/", false, false},
    {"DesktopFuse", "fuse.gvfsd-fuse", "/home/me/.gvfs", false, false},
    {"PseudoInUserPlace", "proc", "/mnt/proc", false, false},
    {"MemoryOutsideUserPlaces", "tmpfs", "/tmp", false, false},
    {"MemoryInUserPlace", "tmpfs", "/media/me/RAM", false, true},
};

INSTANTIATE_TEST_SUITE_P(Mounts, ExportCandidateTest, ::testing::ValuesIn(kCandidateCases),
                         [](const auto& c) { return std::string(c.param.Name); });

// Reads the table anew at each call, so mounts must be made before it. The stream is read to its
// end because files in /proc report a size of 0. If the file cannot be opened, the text is empty.
std::string MountTable() {
    std::ifstream table("/proc/self/mountinfo", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(table)), std::istreambuf_iterator<char>());
}

// Compares the whole text, including the slash that ends a root folder. The result points into the
// given vector and holds as long as that vector is neither changed nor destroyed; it is null when
// no volume matches.
const TExportVolume* Find(const std::vector<TExportVolume>& volumes, const std::string& root) {
    const auto found =
        std::find_if(volumes.begin(), volumes.end(), [&](const TExportVolume& v) { return v.RootFolder == root; });
    return found == volumes.end() ? nullptr : &*found;
}

// Real mounts in each kind of place; the machine's own mount table decides.
TEST(ExportVolumes, OffersTheWritableVolumesOfUserPlacesFirstAndNothingOfTheSystems) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    const TestMount player("/media", "PLAYER");
    const TestMount stick("/run/media", "STICK", "8m");
    const TestMount locked("/media", "LOCKED", "4m", MS_RDONLY);
    // Lies under /run but outside /run/media, so it must stay out while STICK is offered.
    const TestMount system_run("/run", "machinery");
    TempDir memory_elsewhere;
    // Memory mounted outside the users' places, the counterpart of the mounts in /media.
    ASSERT_EQ(::mount("tmpfs", memory_elsewhere.Path().c_str(), "tmpfs", 0, "size=4m"), 0);
    // A folder of the disk bound elsewhere (a real file system outside the
    // user's places), and a file bound onto a file, as containers do.
    TempDir disk_folder;
    TempDir bound_folder;
    // A bind mount ignores the file system type and the data, so both are null.
    ASSERT_EQ(::mount(disk_folder.Path().c_str(), bound_folder.Path().c_str(), nullptr, MS_BIND, nullptr), 0);
    WriteFile(disk_folder / "hosts", "source");
    TempDir file_mount_place;
    // The target must exist before the bind, and a file can be bound only onto a file.
    WriteFile(file_mount_place / "hosts", "");
    ASSERT_EQ(::mount((disk_folder / "hosts").c_str(), (file_mount_place / "hosts").c_str(), nullptr, MS_BIND, nullptr),
              0);
    // Without this a failed mount could pass unnoticed, since a mount that was not made is also
    // missing from the volumes, just as the test expects of system_run.
    ASSERT_TRUE(player.Mounted() && stick.Mounted() && locked.Mounted() && system_run.Mounted());

    // The list is taken while all the mounts stand. The test's own mounts are then removed before
    // the first check on it, so that a failed assertion cannot leave them behind.
    const std::vector<TExportVolume> volumes = MountedExportVolumes();
    ::umount2((file_mount_place / "hosts").c_str(), MNT_DETACH);
    ::umount2(bound_folder.Path().c_str(), MNT_DETACH);
    ::umount2(memory_elsewhere.Path().c_str(), MNT_DETACH);

    const TExportVolume* shown_player = Find(volumes, player.RootFolder());
    // Asserted, not just expected, because the lines below dereference the pointer.
    ASSERT_NE(shown_player, nullptr);
    EXPECT_EQ(shown_player->Label, "PLAYER");  // no label of its own: the folder's name
    EXPECT_TRUE(shown_player->UserMount);
    // Sizes are shown in decimal units: 4 MiB are 4,194,304 bytes, which gives 4.2 MB.
    EXPECT_EQ(SizeText(shown_player->FreeBytes), "4.2 MB");
    const TExportVolume* shown_stick = Find(volumes, stick.RootFolder());
    ASSERT_NE(shown_stick, nullptr);
    EXPECT_TRUE(shown_stick->UserMount);
    // Offered although it lies outside the users' places, because it is a folder of a real file
    // system. The flag below is what sets it apart from the player.
    const TExportVolume* shown_disk = Find(volumes, bound_folder.Folder());
    ASSERT_NE(shown_disk, nullptr);
    EXPECT_FALSE(shown_disk->UserMount);

    const TExportVolume* shown_locked = Find(volumes, locked.RootFolder());
    ASSERT_NE(shown_locked, nullptr);
    // A read-only volume stays in the list and is marked, so that it can be shown as such.
    EXPECT_TRUE(shown_locked->ReadOnly);
    EXPECT_FALSE(shown_player->ReadOnly);
    EXPECT_EQ(Find(volumes, system_run.RootFolder()), nullptr);
    EXPECT_EQ(Find(volumes, memory_elsewhere.Folder()), nullptr);
    // The slash gives the path the form of a root folder. Without it the search would find nothing
    // even if the file were wrongly offered.
    EXPECT_EQ(Find(volumes, (file_mount_place / "hosts").string() + "/"), nullptr);
    for (const TExportVolume& volume : volumes) {
        EXPECT_FALSE(volume.RootFolder.starts_with("/proc") || volume.RootFolder.starts_with("/sys/") ||
                     volume.RootFolder.starts_with("/dev/"))
            << volume.RootFolder;
    }
    // Every user mount before every other volume.
    const auto first_other =
        std::find_if(volumes.begin(), volumes.end(), [](const TExportVolume& v) { return !v.UserMount; });
    // With no other volumes the range is empty and the check passes.
    EXPECT_TRUE(std::none_of(first_other, volumes.end(), [](const TExportVolume& v) { return v.UserMount; }));
}

TEST(ExportVolumes, ALaterMountOnTheSamePointHidesTheEarlierOne) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    const TestMount player("/mnt", "PLAYER", "4m");
    ASSERT_TRUE(player.Mounted());
    // Both mounts are now in the table with the same mount point. They differ in being read-only,
    // which tells below which of them was offered.
    ASSERT_EQ(::mount("tmpfs", player.Path().c_str(), "tmpfs", MS_RDONLY, "size=8m"), 0);
    const std::vector<TExportVolume> hidden = MountedExportVolumes();
    ::umount2(player.Path().c_str(), 0);  // the read-only one on top
    // With the upper mount gone, the writable one must come back.
    const std::vector<TExportVolume> shown = MountedExportVolumes();
    ASSERT_NE(Find(hidden, player.RootFolder()), nullptr);
    // Find gives the first match, so this also fails if the hidden mount were listed ahead of the
    // one on top.
    EXPECT_TRUE(Find(hidden, player.RootFolder())->ReadOnly);
    ASSERT_NE(Find(shown, player.RootFolder()), nullptr);
    EXPECT_FALSE(Find(shown, player.RootFolder())->ReadOnly);
}

// The label comes from a link to the volume's block device, as udev makes
// them in /dev/disk/by-label (with its escapes); a tmpfs has a device number
// of its own, for which the test makes a device node.
TEST(ExportVolumes, ALinkInTheLabelFolderGivesTheLabel) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    // The folder is named unlike the label, so the check below can tell the label from the
    // folder's name, which is used when there is no label.
    const TestMount player("/media", "sdb1");
    ASSERT_TRUE(player.Mounted());
    struct stat mounted {};
    ASSERT_EQ(::stat(player.Path().c_str(), &mounted), 0);
    TempDir devices;
    TempDir labels;
    // The node gets the device number of the mounted file system, which is what links the label to
    // the volume. It is not opened here, so it need not stand for a real disk.
    ASSERT_EQ(::mknod((devices / "sdb1").c_str(), S_IFBLK | 0600, mounted.st_dev), 0);
    // The link's name holds the characters \x20 themselves, which must come out as a space.
    fs::create_symlink(devices / "sdb1", labels / "MY\\x20PLAYER");
    // Points to nothing, and must be passed over without spoiling the label of the other link.
    fs::create_symlink(devices / "gone", labels / "OTHER");

    // Takes the table and the label folder as arguments, so the test can put its own folder in
    // place of the system's.
    const std::vector<TExportVolume> volumes = ExportVolumes(MountTable(), labels.Path().string());
    const TExportVolume* shown = Find(volumes, player.RootFolder());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Label, "MY PLAYER");
    EXPECT_EQ(VolumeCaption(*shown), "MY PLAYER \u2014 " + player.Path().string() + " (4.2 MB free)");
}

TEST(VolumeCaption, NamesTheVolumeItsPlaceAndItsFreeSpace) {
    // The slash at the end of the root folder is left out of the caption, except for the root
    // itself, where nothing would remain.
    EXPECT_EQ(VolumeCaption({"/media/me/PLAYER/", "PLAYER", 3'200'000'000, true}),
              "PLAYER \u2014 /media/me/PLAYER (3.2 GB free)");
    // An amount this small is given in bytes, without a larger unit.
    EXPECT_EQ(VolumeCaption({"/", "File System", 512, false}), "File System \u2014 / (512 bytes free)");
    EXPECT_EQ(VolumeCaption({"/media/me/FULL/", "FULL", 0, true}), "FULL \u2014 /media/me/FULL (nothing free)");
    // Both this volume and the full one above have 0 free bytes; the last field alone turns the
    // text into read-only, so that flag is looked at before the free space.
    EXPECT_EQ(VolumeCaption({"/media/me/CD/", "CD", 0, true, true}), "CD \u2014 /media/me/CD (read-only)");
}

}  // namespace

}  // namespace orvanta
