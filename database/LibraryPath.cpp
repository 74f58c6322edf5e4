/*
 * Finds where the library file lies and reads the busy timeout from the environment. A setting
 * made at build time chooses between the program's own folder and the user's data folder. Folders
 * are passed on with a trailing slash, so that a file name can simply be appended.
 */
#include "database/LibraryPath.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/PathText.h"

namespace orvanta {

#ifndef ORVANTA_PORTABLE
// A build that does not define this is a portable one.
#define ORVANTA_PORTABLE 1
#endif

namespace {

// The user's data folder after the desktop's convention, ending in "/".
std::string UserDataFolder() {
    // A value that is not an absolute path is ignored and the home folder is used instead.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
        return WithTrailingSlash(data);
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* user = ::getpwuid(::getuid());
        // Without a usable HOME the user database is asked, and a user without an entry there gets
        // the root folder.
        home = user != nullptr ? user->pw_dir : "/";
    }
    return WithTrailingSlash(home) + ".local/share/";
}

}  // namespace

std::string ProgramFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the current folder stands in for the program's.
    if (error) return "./";
    return WithTrailingSlash(exe.parent_path().string());
}

bool PortableBuild() { return ORVANTA_PORTABLE != 0; }

std::string LibraryDatabasePath() {
    if (PortableBuild()) return ProgramFolder() + kLibraryFileName;
    return UserDataFolder() + "orvanta/" + kLibraryFileName;
}

TLibraryLocation::TLibraryLocation(TPathSource Source) : FSource(std::move(Source)) {}

TLibraryLocation TLibraryLocation::AtPath(std::string Path) {
    // The lambda owns its path, so it does not depend on the caller's string.
    return TLibraryLocation([path = std::move(Path)] { return path; });
}

TLibraryLocation ProgramLibrary() { return TLibraryLocation(&LibraryDatabasePath); }

std::optional<int> ProgramBusyTimeout() {
    const char* text = std::getenv("ORVANTA_BUSY_TIMEOUT_MS");
    if (text == nullptr) return std::nullopt;
    const std::string_view setting(text);
    int milliseconds = 0;
    const auto [end, error] = std::from_chars(setting.data(), setting.data() + setting.size(), milliseconds);
    // The whole text must be one number from 0 up that fits an int: "500" gives 500, while "",
    // "500ms", " 500" and "-1" give none.
    if (error != std::errc() || end != setting.data() + setting.size() || milliseconds < 0) return std::nullopt;
    return milliseconds;
}

}  // namespace orvanta
