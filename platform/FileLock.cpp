#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "common/SystemText.h"
#include "platform/FileStream.h"

namespace orvanta {

namespace {

[[noreturn]] void Fail(const std::string& Path, int Error) {
    throw EFileStreamError(FileErrorText("Cannot open file %s", Path, Error), Error);
}

}  // namespace

TFileLock::TFileLock(const std::string& Path) { Take(Path, true); }

std::optional<TFileLock> TFileLock::TryTake(const std::string& Path) {
    TFileLock lock;
    if (!lock.Take(Path, false)) return std::nullopt;
    return lock;
}

bool TFileLock::Take(const std::string& Path, bool Wait) {
    for (;;) {
        // O_NONBLOCK: a named pipe of a song's name does not keep the open
        // waiting for a writer.
        TFileDescriptor file(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (!file.IsOpen()) Fail(Path, errno);
        int result = 0;
        do {
            result = ::flock(file.Handle(), Wait ? LOCK_EX : LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            if (errno == EWOULDBLOCK) return false;
            // A file system without locks (some network and FUSE ones): the
            // edit goes on as it did before there were locks.
            FFile = std::move(file);
            return true;
        }
        struct stat locked {};
        struct stat named {};
        if (::fstat(file.Handle(), &locked) != 0) Fail(Path, errno);
        if (::stat(Path.c_str(), &named) != 0) Fail(Path, errno);
        if (locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            FFile = std::move(file);
            return true;
        }
        // The edit before this one replaced the file: lock the new one.
    }
}

void TFileLock::Keep(TFileDescriptor File) {
    if (File.IsOpen()) FKept.push_back(std::move(File));
}

}  // namespace orvanta
