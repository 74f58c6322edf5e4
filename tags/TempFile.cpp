#include "tags/TempFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string_view>
#include <system_error>

#include "common/PathText.h"
#include "common/SystemText.h"

namespace orvanta {

namespace {

constexpr std::string_view NamePrefix = "ID3TMP";
constexpr std::string_view NameSuffix = ".tmp";

std::string FolderPath(const std::string& Folder) {
    return WithTrailingSlash(Folder.empty() ? std::filesystem::temp_directory_path().string() : Folder);
}

// "ID3TMP", two to eight upper-case hexadecimal digits, ".tmp": the names
// that MakeTempFileName gives.
bool IsTempFileName(std::string_view Name) {
    if (Name.size() < NamePrefix.size() + NameSuffix.size() || !Name.starts_with(NamePrefix) ||
        !Name.ends_with(NameSuffix))
        return false;
    const std::string_view digits = Name.substr(NamePrefix.size(), Name.size() - NamePrefix.size() - NameSuffix.size());
    return digits.size() >= 2 && digits.size() <= 8 &&
           digits.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
}

bool SameFile(const struct stat& A, const struct stat& B) { return A.st_dev == B.st_dev && A.st_ino == B.st_ino; }

[[noreturn]] void Fail(const TFileAction& What, const std::string& FileName, int Error) {
    throw EFileStreamError(FileErrorText(What, FileName, Error), Error);
}

}  // namespace

std::string MakeTempFileName(const std::string& Folder) {
    const std::string directory = FolderPath(Folder);
    // Seeded from the clock and the system's entropy, so that engines in two
    // processes started together do not race for the same names.
    thread_local std::mt19937 random(static_cast<std::uint32_t>(
        std::random_device{}() ^
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
    std::uniform_int_distribution<std::uint32_t> pick(0, 2147483646u);
    for (;;) {
        char name[32];
        std::snprintf(name, sizeof name, "ID3TMP%02X.tmp", static_cast<unsigned>(pick(random)));
        std::string path = directory + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return path;
    }
}

std::string ReplacementTarget(const std::string& FileName) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(FileName.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : FileName;
}

std::string FolderOfFile(const std::string& FileName) {
    const std::string folder = SplitAtLastSlash(FileName).Folder;
    return folder.empty() ? std::string(".") : folder;
}

void RemoveTempFileLeftovers(const std::string& Folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(FolderPath(Folder), error), end; !error && it != end;
         it.increment(error)) {
        if (!IsTempFileName(it->path().filename().string())) continue;
        const std::string path = it->path().string();
        const TFileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat held {};
        struct stat named {};
        // A writer holds its lock until its file is in place or deleted; a
        // lock that is free means its writer is gone.
        if (!file.IsOpen() || ::fstat(file.Handle(), &held) != 0 || !S_ISREG(held.st_mode) ||
            ::flock(file.Handle(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (::lstat(path.c_str(), &named) == 0 && SameFile(held, named)) ::unlink(path.c_str());
    }
}

TTempFile::TTempFile(const std::string& Folder) : FFolder(FolderPath(Folder)) {
    FFileName = MakeTempFileName(FFolder);
    const int handle = ::open(FFolder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (handle < 0) {
        // No unnamed files here (FAT, an old kernel), or no room: the named
        // file says which, in the message every creation failure gives.
        CreateNamed();
        return;
    }
    FStream = std::make_unique<TFileStream>(TFileDescriptor(handle), FFileName);
    ::flock(handle, LOCK_EX);
}

// A name found free may be taken by another process before we create it, and
// a cleaner may remove a new file before we lock it: try a fresh name then.
void TTempFile::CreateNamed() {
    for (int attempt = 0;; ++attempt) {
        try {
            FStream = std::make_unique<TFileStream>(FFileName, TFileMode::fmCreate);
        } catch (const EFileStreamError& error) {
            if (error.Error() != EEXIST || attempt >= 16) throw;
            FFileName = MakeTempFileName(FFolder);
            continue;
        }
        ::flock(FStream->Handle(), LOCK_EX);
        struct stat held {};
        struct stat named {};
        if (::fstat(FStream->Handle(), &held) == 0 && ::lstat(FFileName.c_str(), &named) == 0 &&
            SameFile(held, named)) {
            FNamed = true;
            return;
        }
        FStream.reset();
        if (attempt >= 16) Fail("Cannot create file %s", FFileName, EEXIST);
        FFileName = MakeTempFileName(FFolder);
    }
}

TTempFile::~TTempFile() {
    if (!FStream) return;
    // Removed while still locked, so that no cleaner meets it unlocked.
    if (FNamed) ::unlink(FFileName.c_str());
    FStream.reset();
}

// A name for the unnamed file: linked through its descriptor's entry in /proc
// (or, without /proc, by the descriptor itself, which needs more rights).
void TTempFile::LinkIntoFolder() {
    const std::string self = "/proc/self/fd/" + std::to_string(FStream->Handle());
    for (int attempt = 0;; ++attempt) {
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, FFileName.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            (errno == ENOENT && ::linkat(FStream->Handle(), "", AT_FDCWD, FFileName.c_str(), AT_EMPTY_PATH) == 0)) {
            FNamed = true;
            return;
        }
        if (errno != EEXIST || attempt >= 16) Fail("Cannot create file %s", FFileName, errno);
        FFileName = MakeTempFileName(FFolder);
    }
}

TFileDescriptor TTempFile::Replace(const std::string& Target) {
    const int handle = FStream->Handle();
    struct stat info {};
    if (::stat(Target.c_str(), &info) == 0) {
        // Only root may hand the file back to its owner; a failure leaves
        // the new file with the writer's ownership, which is no reason to
        // stop. The owner first: changing it clears set-user-ID bits.
        if (::geteuid() == 0 && ::fchown(handle, info.st_uid, info.st_gid) != 0) errno = 0;
        if (::fchmod(handle, info.st_mode & 07777) != 0) errno = 0;
    }
    FStream->Flush();
    if (!FNamed) LinkIntoFolder();
    if (::rename(FFileName.c_str(), Target.c_str()) != 0) Fail("Cannot replace file %s", Target, errno);
    FNamed = false;
    TFileDescriptor replaced = FStream->Release();
    FStream.reset();
    return replaced;
}

}  // namespace orvanta
