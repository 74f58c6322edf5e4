#pragma once
// The advisory lock that keeps two edits of one song file apart, whichever
// programs make them (the window, the terminal, two terminals): flock, an
// exclusive lock on the file itself, which every edit takes before it reads
// the file's tag and holds until the file is written and its row committed.

#include <optional>
#include <string>
#include <vector>

#include "platform/FileDescriptor.h"

namespace orvanta {

class TFileLock {
public:
    // Waits until this process holds the lock on the file that Path names.
    // An edit's atomic replace puts a new file in Path's place: when Path
    // names another file once the lock is taken, the lock goes to that one.
    // Raises EFileStreamError "Cannot open file "%s". %s" when the file cannot
    // be opened. On a file system without locks it holds none.
    explicit TFileLock(const std::string& Path);
    // The lock as the constructor takes it, but only when no one else holds
    // it now (another process, or another lock of this one): nullopt then,
    // without waiting.
    static std::optional<TFileLock> TryTake(const std::string& Path);
    // Releases the lock, and those it keeps.
    ~TFileLock() = default;
    TFileLock(TFileLock&&) noexcept = default;
    TFileLock& operator=(TFileLock&&) noexcept = default;
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // Keeps File open, and with it the lock taken through it, as long as this
    // lock lives: the file that an atomic replace put in the locked one's
    // place, locked by its writer.
    void Keep(TFileDescriptor File);

private:
    TFileLock() = default;
    // Takes the lock on Path; false when Wait is false and someone holds it.
    bool Take(const std::string& Path, bool Wait);

    TFileDescriptor FFile;
    std::vector<TFileDescriptor> FKept;
};

}  // namespace orvanta
