#pragma once
// A FAT32 volume in an image file, made with mkfs.vfat and mounted through a
// loop device on a temporary folder while the object lives, and what an
// independent FAT reader (mtools) finds on the image. Mounting needs root and
// a kernel with loop and vfat: the machine's own, or the user-mode kernel of
// scripts/with-fat-kernel.sh. Mounted() says whether it worked, Problem() why
// not.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "support/TempDir.h"

namespace orvanta {

class TFatVolume {
public:
    struct TLayout {
        // The image's size in MiB. FAT32 needs at least 65,525 clusters, so
        // the size must allow that many of SectorsPerCluster * 512 bytes.
        int SizeMiB = 40;
        int SectorsPerCluster = 1;
        // Extra mount options, for example "ro" or "iocharset=utf8".
        std::string MountOptions;
    };

    TFatVolume() : TFatVolume(TLayout{}) {}
    explicit TFatVolume(const TLayout& Layout);
    ~TFatVolume();
    TFatVolume(const TFatVolume&) = delete;
    TFatVolume& operator=(const TFatVolume&) = delete;

    bool Mounted() const { return FMounted; }
    const std::string& Problem() const { return FProblem; }

    // The mount point, ending in "/".
    std::string Folder() const { return FMountPoint.string() + "/"; }
    std::filesystem::path operator/(const std::string& Name) const { return FMountPoint / Name; }
    const std::string& Image() const { return FImage; }

    // Unmounts (everything written reaches the image) and mounts again with
    // Options ("" for the defaults). Returns false, with Problem() set, when
    // mounting fails.
    bool Remount(const std::string& Options);
    // Unmounts, so that the image can be read by another program.
    void Unmount();

    // The root folder as mtools reads it from the image: long name -> short
    // name, both as the kernel names them with its default character set
    // (Latin-1). A file with no long name is listed under its short name.
    // Unmounts the volume first; Remount to go on using it.
    std::map<std::string, std::string> ShortNamesOnImage();

private:
    bool Mount(const std::string& Options);

    TempDir FDir;
    std::string FImage;
    std::filesystem::path FMountPoint;
    bool FMounted = false;
    std::string FProblem;
};

// Whether a FAT test that cannot get a FAT volume must fail rather than skip:
// set (ORVANTA_FAT_REQUIRED=1) where a kernel that mounts FAT is promised,
// that is by scripts/test.sh and scripts/with-fat-kernel.sh.
bool FatVolumesRequired();

// Text in UTF-8 as Latin-1 bytes (characters past U+00FF become '?').
std::string Utf8ToLatin1(const std::string& Text);

}  // namespace orvanta
