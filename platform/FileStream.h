#pragma once
// A stream over an open file (a POSIX file descriptor owned by the object).
// Every failure raises EFileStreamError with a message naming the file.

#include <cerrno>
#include <string>
#include <utility>

#include "common/Exception.h"
#include "common/SystemText.h"
#include "platform/FileDescriptor.h"
#include "platform/Stream.h"

namespace orvanta {

class EFileStreamError : public Exception {
public:
    EFileStreamError(const std::string& Message, int Error) : Exception(Message), FError(Error) {}
    // errno of the failed call, for callers that fall back to another way.
    int Error() const { return FError; }

private:
    int FError;
};

// Whether opening a file for writing failed with Error because the file, or
// its medium, can only be read.
inline bool MeansReadOnly(int Error) { return Error == EACCES || Error == EROFS || Error == EPERM || Error == ETXTBSY; }

enum class TFileMode {
    fmOpenRead,       // an existing file, for reading
    fmOpenReadWrite,  // an existing file, for reading and writing
    fmCreate,         // a new file that must not exist yet, for reading and writing
};

class TFileStream : public TStream {
public:
    // Opens the file, or raises "Cannot open file "%s". %s" (fmCreate: "Cannot
    // create file "%s". %s"). Other programs may read and write it meanwhile.
    TFileStream(const std::string& FileName, TFileMode Mode);
    // A stream over a file opened elsewhere (one without a name yet, say);
    // FileName names it in messages.
    TFileStream(TFileDescriptor Descriptor, const std::string& FileName);
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    std::size_t Read(void* Buffer, std::size_t Count) override;
    void Write(const void* Buffer, std::size_t Count) override;
    std::int64_t Position() const override { return FPosition; }
    void SetPosition(std::int64_t Value) override { FPosition = Value < 0 ? 0 : Value; }
    std::int64_t Size() const override;
    void SetSize(std::int64_t Value) override;

    // Reads up to Count bytes at Offset without moving the position.
    std::size_t ReadAt(std::int64_t Offset, void* Buffer, std::size_t Count) const;
    // Forces the written bytes onto the medium.
    void Flush();
    // The very file this stream reads, opened again for reading and writing
    // (through /proc, so that a rename meanwhile changes nothing; without
    // /proc, by its name, which must still name it). Raises "Cannot open file
    // "%s". %s" with the system's reason.
    TFileDescriptor ReopenForWriting() const;

    const std::string& FileName() const { return FFileName; }
    int Handle() const { return FDescriptor.Handle(); }
    // Hands the open file over, its locks with it; the stream is closed then.
    TFileDescriptor Release() { return std::move(FDescriptor); }

private:
    [[noreturn]] void Fail(const TFileAction& What, int Error) const;

    std::string FFileName;
    TFileDescriptor FDescriptor;
    std::int64_t FPosition = 0;
};

}  // namespace orvanta
