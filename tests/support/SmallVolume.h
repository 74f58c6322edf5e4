#pragma once
// A small tmpfs mounted on a temporary folder while the object lives: a nearly
// full medium for tests. Mounting needs root; Mounted() says whether it worked.

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace orvanta {

class SmallVolume {
public:
    explicit SmallVolume(const char* Size) {
        const std::string options = std::string("size=") + Size;
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", dir_.Path().c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallVolume() {
        if (mounted_) ::umount2(dir_.Path().c_str(), MNT_DETACH);
    }
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;

    bool Mounted() const { return mounted_; }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }
    const std::filesystem::path& Path() const { return dir_.Path(); }

private:
    TempDir dir_;
    bool mounted_ = false;
};

}  // namespace orvanta
