/*
 * Does file input and output with positioned calls, so the descriptor's own offset plays no part
 * and FPosition alone says where Read and Write go on. Read is ReadAt at FPosition followed by a
 * move, while ReadAt, Size and SetSize leave the position as it was. Failed system calls end in
 * Fail, which puts the file's name and the errno value into one exception.
 */
#include "platform/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/PositionalRead.h"

namespace orvanta {

TFileStream::TFileStream(const std::string& FileName, TFileMode Mode) : FFileName(FileName) {
    int flags = O_CLOEXEC;
    switch (Mode) {
        case TFileMode::fmOpenRead: flags |= O_RDONLY; break;
        case TFileMode::fmOpenReadWrite: flags |= O_RDWR; break;
        // O_EXCL makes the open fail when the name is taken, so an existing file is never
        // overwritten.
        case TFileMode::fmCreate: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    }
    int handle = -1;
    do {
        // The mode 0666, less the process's umask, matters only when O_CREAT makes a file.
        handle = ::open(FileName.c_str(), flags, 0666);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0) {
        const int error = errno;
        if (Mode == TFileMode::fmCreate) Fail("Cannot create file %s", error);
        Fail("Cannot open file %s", error);
    }
    FDescriptor = TFileDescriptor(handle);
}

TFileStream::TFileStream(TFileDescriptor Descriptor, const std::string& FileName)
    : FFileName(FileName), FDescriptor(std::move(Descriptor)) {}

void TFileStream::Fail(const TFileAction& What, int Error) const {
    throw EFileStreamError(FileErrorText(What, FFileName, Error), Error);
}

std::size_t TFileStream::ReadAt(std::int64_t Offset, void* Buffer, std::size_t Count) const {
    const TReadResult read = ReadFully(FDescriptor.Handle(), Buffer, Count, Offset);
    if (read.Error != 0) Fail("Cannot read file %s", read.Error);
    return read.Bytes;
}

std::size_t TFileStream::Read(void* Buffer, std::size_t Count) {
    const std::size_t n = ReadAt(FPosition, Buffer, Count);
    // Moves by the bytes really read; when ReadAt raises, the position stays.
    FPosition += static_cast<std::int64_t>(n);
    return n;
}

void TFileStream::Write(const void* Buffer, std::size_t Count) {
    const auto* in = static_cast<const char*>(Buffer);
    std::size_t done = 0;
    // pwrite may take only part of the data. With 10 bytes at position 100, a first call that
    // takes 4 leaves 6 to go at 104, and the position ends at 110. It moves only after the loop,
    // so a failure leaves it at 100 even if some bytes were written.
    while (done < Count) {
        const ssize_t n = ::pwrite(FDescriptor.Handle(), in + done, Count - done,
                                   static_cast<off_t>(FPosition) + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot write file %s", errno);
        }
        // A write that takes nothing means the medium is full.
        if (n == 0) Fail("Cannot write file %s", ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    FPosition += static_cast<std::int64_t>(done);
}

std::int64_t TFileStream::Size() const {
    struct stat info {};
    if (::fstat(FDescriptor.Handle(), &info) != 0) Fail("Cannot read file %s", errno);
    return static_cast<std::int64_t>(info.st_size);
}

void TFileStream::SetSize(std::int64_t Value) {
    if (::ftruncate(FDescriptor.Handle(), static_cast<off_t>(Value < 0 ? 0 : Value)) != 0)
        Fail("Cannot write file %s", errno);
}

TFileDescriptor TFileStream::ReopenForWriting() const {
    // Opening this entry makes a new open file with its own access mode, so a stream opened
    // read-only can still yield a writable descriptor if permissions allow.
    const std::string self = "/proc/self/fd/" + std::to_string(FDescriptor.Handle());
    int handle = -1;
    do {
        handle = ::open(self.c_str(), O_RDWR | O_CLOEXEC);
    } while (handle < 0 && errno == EINTR);
    if (handle >= 0) return TFileDescriptor(handle);
    if (errno != ENOENT) Fail("Cannot open file %s", errno);
    // No /proc: the name, as long as it names this file still.
    TFileDescriptor named(::open(FFileName.c_str(), O_RDWR | O_CLOEXEC));
    if (!named.IsOpen()) Fail("Cannot open file %s", errno);
    struct stat held {};
    struct stat now {};
    if (::fstat(FDescriptor.Handle(), &held) != 0 || ::fstat(named.Handle(), &now) != 0)
        Fail("Cannot open file %s", errno);
    // Device and inode together identify a file; a different pair means the name now leads to
    // another one.
    if (held.st_dev != now.st_dev || held.st_ino != now.st_ino) Fail("Cannot open file %s", ESTALE);
    return named;
}

void TFileStream::Flush() {
    // EINVAL and EROFS say that this file cannot be synced, so they are let pass.
    if (::fsync(FDescriptor.Handle()) != 0 && errno != EINVAL && errno != EROFS) Fail("Cannot write file %s", errno);
}

}  // namespace orvanta
