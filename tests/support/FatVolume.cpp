/*
 * Makes a FAT32 file system in an image file and mounts it, using shell commands, so that tests
 * can work on a real FAT volume. The constructor builds the image and mounts it; where it cannot,
 * it notes the reason in FProblem instead of throwing. The image outlives each mount, so Remount
 * shows the same contents under other options. ShortNamesOnImage reads the directory from the
 * image itself and leaves the volume unmounted until the next Remount.
 */
#include "support/FatVolume.h"

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <regex>
#include <stdexcept>

namespace orvanta {

namespace {

// Between single quotes the shell expands nothing. A quote in Text closes them, adds an escaped
// quote and opens them again: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& Text) {
    std::string quoted = "'";
    for (const char c : Text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs a shell command; its exit status, and what it printed on standard
// output in Output.
int RunCommand(const std::string& Command, std::string* Output = nullptr) {
    // Only standard output is read, hence the "2>&1" in the callers' commands. The result is -1
    // when the shell cannot start or a signal ended it.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(Command.c_str(), "r"), ::pclose);
    if (!pipe) return -1;
    char buffer[4096];
    std::size_t got = 0;
    // The output is read to its end even when nobody wants it, so that the command can finish
    // writing.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        if (Output) Output->append(buffer, got);
    // release() leaves the closing to this call, which needs the status; otherwise the pointer
    // would close the stream a second time.
    const int status = ::pclose(pipe.release());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TFatVolume::TFatVolume(const TLayout& Layout) {
    FImage = (FDir / "fat.img").string();
    FMountPoint = FDir / "mnt";
    std::filesystem::create_directory(FMountPoint);
    if (::geteuid() != 0) {
        FProblem = "mounting a FAT image needs root";
        return;
    }
    std::string output;
    // mkfs.vfat runs only if truncate succeeded. The "2>&1" belongs to mkfs.vfat alone.
    const std::string make = "truncate -s " + std::to_string(Layout.SizeMiB) + "M " + ShellQuoted(FImage) +
                             " && mkfs.vfat -F 32 -s " + std::to_string(Layout.SectorsPerCluster) + " " +
                             ShellQuoted(FImage) + " 2>&1";
    if (RunCommand(make, &output) != 0) {
        FProblem = "mkfs.vfat cannot make the image: " + output;
        return;
    }
    Mount(Layout.MountOptions);
}

TFatVolume::~TFatVolume() {
    // A file still open on the volume keeps it busy: detach it then.
    if (FMounted && ::umount(FMountPoint.c_str()) != 0) ::umount2(FMountPoint.c_str(), MNT_DETACH);
}

bool TFatVolume::Mount(const std::string& Options) {
    std::string output;
    // Without Options this is "-o loop"; with "ro" it is "-o loop,ro".
    const std::string mount = "mount -t vfat -o loop" + (Options.empty() ? "" : "," + Options) + " " +
                              ShellQuoted(FImage) + " " + ShellQuoted(FMountPoint.string()) + " 2>&1";
    FMounted = RunCommand(mount, &output) == 0;
    if (!FMounted)
        FProblem = "this kernel cannot mount a FAT image (run the test under scripts/with-fat-kernel.sh): " + output;
    return FMounted;
}

bool TFatVolume::Remount(const std::string& Options) {
    // A busy volume makes this throw, while a mount that fails only returns false.
    Unmount();
    return Mount(Options);
}

void TFatVolume::Unmount() {
    if (!FMounted) return;
    if (::umount(FMountPoint.c_str()) != 0)
        throw std::runtime_error("cannot unmount " + FMountPoint.string() + ": " + std::strerror(errno));
    // Cleared only after success, so that the destructor tries again after a failed unmount.
    FMounted = false;
}

std::map<std::string, std::string> TFatVolume::ShortNamesOnImage() {
    // mdir reads the image behind the kernel's back; unmounting first writes out what the kernel
    // still holds in memory.
    Unmount();
    std::string listing;
    // Without its checks of the boot sector's geometry, names printed in UTF-8.
    const std::string command = "MTOOLS_SKIP_CHECK=1 LC_ALL=C.UTF-8 mdir -a -i " + ShellQuoted(FImage) + " :: 2>&1";
    if (RunCommand(command, &listing) != 0) throw std::runtime_error("mdir cannot read " + FImage + ": " + listing);
    // "SEASON~1 MP3       245 2024-05-01  12:00  Season of the Witch.mp3"
    static const std::regex line(R"(^(\S+) +(\S*) +(\d+|<DIR>) +\d{4}-\d\d-\d\d +\d\d?:\d\d ?(?:  (.*))?$)");
    std::map<std::string, std::string> names;
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        // The last line may lack its newline.
        if (end == std::string::npos) end = listing.size();
        const std::string text = listing.substr(start, end - start);
        start = end + 1;
        std::smatch match;
        // Headings, totals and blank lines do not have the shape of an entry and are passed over.
        if (!std::regex_match(text, match, line)) continue;
        // "SEASON~1" and "MP3" become "SEASON~1.MP3"; an entry without an extension gets no dot.
        // Where mdir prints no long name, the short one serves as the key too.
        const std::string short_name = Utf8ToLatin1(match[1].str() + (match[2].length() ? "." + match[2].str() : ""));
        const std::string long_name = match[4].length() ? Utf8ToLatin1(match[4].str()) : short_name;
        names[long_name] = short_name;
    }
    return names;
}

bool FatVolumesRequired() {
    const char* required = std::getenv("ORVANTA_FAT_REQUIRED");
    return required && std::string(required) == "1";
}

std::string Utf8ToLatin1(const std::string& Text) {
    std::string latin1;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(Text[i]);
        if (byte < 0x80) {
            latin1 += static_cast<char>(byte);
        } else if ((byte & 0xE0) == 0xC0 && i + 1 < Text.size()) {
            // For "ï", C3 AF, this is 3 << 6 | 0x2F = 0xEF. Two bytes reach up to 0x7FF, so "ł",
            // 0x142, becomes "?".
            const unsigned code = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(Text[++i]) & 0x3Fu);
            latin1 += code <= 0xFF ? static_cast<char>(code) : '?';
        } else {
            // Three or four bytes: past Latin-1.
            while (i + 1 < Text.size() && (static_cast<unsigned char>(Text[i + 1]) & 0xC0) == 0x80) ++i;
            // One "?" stands for the whole character: "€", E2 82 AC, gives a single one.
            latin1 += '?';
        }
    }
    return latin1;
}

}  // namespace orvanta
