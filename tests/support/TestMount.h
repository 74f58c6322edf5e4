#pragma once
// A small tmpfs mounted at a fresh folder below a chosen place (/media, /mnt,
// /run/media, ...) while the object lives, as a user's volume would be; the
// folders it made are removed again. Mounting needs root: Mounted() says
// whether it worked.

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace orvanta {

class TestMount {
public:
    // Mounts at Place/orvanta-test-<number>/Name; Flags as mount(2) takes them
    // (MS_RDONLY, ...).
    TestMount(const std::filesystem::path& Place, const std::string& Name, const char* Size = "4m",
              unsigned long Flags = 0) {
        std::error_code error;
        for (std::filesystem::path missing = Place; !missing.empty() && !std::filesystem::exists(missing, error);
             missing = missing.parent_path())
            made_.insert(made_.begin(), missing);
        std::filesystem::create_directories(Place, error);
        folder_ = Place / ("orvanta-test-" + std::to_string(std::random_device()()));
        path_ = folder_ / Name;
        if (!std::filesystem::create_directories(path_, error)) return;
        const std::string options = std::string("size=") + Size;
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", path_.c_str(), "tmpfs", Flags, options.c_str()) == 0;
    }
    ~TestMount() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
        // Folders of the place itself that only this mount needed; one in use
        // by another mount is not empty and stays.
        for (auto made = made_.rbegin(); made != made_.rend(); ++made) std::filesystem::remove(*made, error);
    }
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

    bool Mounted() const { return mounted_; }
    const std::filesystem::path& Path() const { return path_; }
    // The mount point as a volume's root folder, ending in "/".
    std::string RootFolder() const { return path_.string() + "/"; }

private:
    std::vector<std::filesystem::path> made_;
    std::filesystem::path folder_;
    std::filesystem::path path_;
    bool mounted_ = false;
};

}  // namespace orvanta
