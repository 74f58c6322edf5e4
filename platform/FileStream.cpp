#include "platform/FileStream.h"
#include "common/SystemText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <utility>

namespace orvanta {

TFileStream::TFileStream(const std::string& FileName, TFileMode Mode) : FFileName(FileName) {
    int flags = O_CLOEXEC;
    switch (Mode) {
        case TFileMode::fmOpenRead: flags |= O_RDONLY; break;
        case TFileMode::fmOpenReadWrite: flags |= O_RDWR; break;
        case TFileMode::fmCreate: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    }
    int handle = -1;
    do {
        handle = ::open(FileName.c_str(), flags, 0666);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0) Fail(Mode == TFileMode::fmCreate ? "Cannot create file" : "Cannot open file", errno);
    FDescriptor = TFileDescriptor(handle);
}

TFileStream::TFileStream(TFileDescriptor Descriptor, const std::string& FileName)
    : FFileName(FileName), FDescriptor(std::move(Descriptor)) {}

void TFileStream::Fail(const char* What, int Error) const {
    throw EFileStreamError(std::string(What) + " " + Quoted(FFileName) + ". " + SystemText(Error), Error);
}

std::size_t TFileStream::ReadAt(std::int64_t Offset, void* Buffer, std::size_t Count) const {
    auto* out = static_cast<char*>(Buffer);
    std::size_t done = 0;
    while (done < Count) {
        const ssize_t n = ::pread(FDescriptor.Handle(), out + done, Count - done,
                                  static_cast<off_t>(Offset) + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot read file", errno);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::size_t TFileStream::Read(void* Buffer, std::size_t Count) {
    const std::size_t n = ReadAt(FPosition, Buffer, Count);
    FPosition += static_cast<std::int64_t>(n);
    return n;
}

void TFileStream::Write(const void* Buffer, std::size_t Count) {
    const auto* in = static_cast<const char*>(Buffer);
    std::size_t done = 0;
    while (done < Count) {
        const ssize_t n = ::pwrite(FDescriptor.Handle(), in + done, Count - done,
                                   static_cast<off_t>(FPosition) + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot write file", errno);
        }
        // A write that takes nothing means the medium is full.
        if (n == 0) Fail("Cannot write file", ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    FPosition += static_cast<std::int64_t>(done);
}

std::int64_t TFileStream::Size() const {
    struct stat info {};
    if (::fstat(FDescriptor.Handle(), &info) != 0) Fail("Cannot read file", errno);
    return static_cast<std::int64_t>(info.st_size);
}

void TFileStream::SetSize(std::int64_t Value) {
    if (::ftruncate(FDescriptor.Handle(), static_cast<off_t>(Value < 0 ? 0 : Value)) != 0)
        Fail("Cannot write file", errno);
}

void TFileStream::Flush() {
    if (::fsync(FDescriptor.Handle()) != 0 && errno != EINVAL && errno != EROFS) Fail("Cannot write file", errno);
}

}  // namespace orvanta
