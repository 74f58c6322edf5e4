#pragma once
// The writer of one index file of the player: field by field, through a buffer.
// Every write to the disk is checked: a full or vanished drive raises
// EExportError naming the file.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/Bytes.h"
#include "platform/FileDescriptor.h"

namespace orvanta {

class TDeviceFile {
public:
    // Writes into File, an empty file open for writing (the export's
    // temporary file for the index file Path); messages name Path.
    TDeviceFile(TFileDescriptor File, std::string Path);
    // Closes the file; what is still buffered is dropped, as the file of a
    // job that failed or stopped is not put in place.
    ~TDeviceFile() = default;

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

}  // namespace orvanta
