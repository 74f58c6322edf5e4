#pragma once
// The advisory lock that keeps two edits of one song file apart, whichever
// programs make them (the window, the terminal, two terminals): flock, an
// exclusive lock on the file itself, which every edit takes before it reads
// the file's tag and holds until the file is written and its row committed.

#include <string>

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
    // Releases the lock.
    ~TFileLock() = default;
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

private:
    TFileDescriptor FFile;
};

}  // namespace orvanta
