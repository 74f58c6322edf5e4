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

TFileLock::TFileLock(const std::string& Path) {
    for (;;) {
        // O_NONBLOCK: a named pipe of a song's name does not keep the open
        // waiting for a writer.
        TFileDescriptor file(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (!file.IsOpen()) Fail(Path, errno);
        int result = 0;
        do {
            result = ::flock(file.Handle(), LOCK_EX);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            // A file system without locks (some network and FUSE ones): the
            // edit goes on as it did before there were locks.
            FFile = std::move(file);
            return;
        }
        struct stat locked {};
        struct stat named {};
        if (::fstat(file.Handle(), &locked) != 0) Fail(Path, errno);
        if (::stat(Path.c_str(), &named) != 0) Fail(Path, errno);
        if (locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            FFile = std::move(file);
            return;
        }
        // The edit before this one replaced the file: lock the new one.
    }
}

}  // namespace orvanta
