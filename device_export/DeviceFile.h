#pragma once
// One index file of the player, written field by field through a buffer.
// Every write to the disk is checked: a full or vanished drive raises
// EExportError naming the file.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/Bytes.h"
#include "platform/FileDescriptor.h"

class TDeviceFile {
public:
    // Creates Path empty; an existing file of that name is replaced.
    explicit TDeviceFile(std::string Path);
    // Writes out what is buffered and closes the file, as far as that still
    // goes: a file left by a failure holds what was written before it.
    ~TDeviceFile();

    TDeviceFile(const TDeviceFile&) = delete;
    TDeviceFile& operator=(const TDeviceFile&) = delete;

    // Four bytes, most significant first: the low 32 bits of Value.
    void WriteInteger(std::int64_t Value);
    // The byte count as an integer field, then the bytes as they are.
    void WriteText(std::string_view Text);

    // Writes out the buffer and closes the file; raises when either fails.
    void Close();

    const std::string& Path() const { return FPath; }

private:
    void Flush();
    void FlushWhenFull();

    std::string FPath;
    TFileDescriptor FFile;
    bytes::Buffer FBuffer;
};
