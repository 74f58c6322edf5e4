/*
 * Collects the fields of one index file in memory and hands them to the descriptor in large
 * blocks. Both field writers append to the same buffer and then let it drain once it has reached
 * the threshold. Close has to come last, since it alone writes out a remainder below that
 * threshold.
 */
#include "device_export/DeviceFileWriter.h"

#include <unistd.h>

#include <cerrno>

#include "common/SystemText.h"
#include "device_export/CreateDB.h"

namespace orvanta {

namespace {

// Large enough that a file of 100,000 records takes a few hundred writes.
constexpr std::size_t kBufferSize = std::size_t{256} * 1024;

}  // namespace

TDeviceFile::TDeviceFile(TFileDescriptor File, std::string Path) : FPath(std::move(Path)), FFile(std::move(File)) {
    FBuffer.reserve(kBufferSize);
}

void TDeviceFile::WriteInteger(std::int64_t Value) {
    bytes::PutU32BE(FBuffer, static_cast<std::uint32_t>(Value));
    FlushWhenFull();
}

void TDeviceFile::WriteText(std::string_view Text) {
    bytes::PutU32BE(FBuffer, static_cast<std::uint32_t>(Text.size()));
    bytes::PutBytes(FBuffer, Text);
    FlushWhenFull();
}

void TDeviceFile::Close() {
    if (!FFile.IsOpen()) return;
    Flush();
    if (FFile.Close() != 0) throw EExportError(FileErrorText("Cannot write %s", FPath, errno));
}

void TDeviceFile::FlushWhenFull() {
    // The size is a trigger and not a cap: a field is appended whole before this test, so a long
    // text can take the buffer past it.
    if (FBuffer.size() >= kBufferSize) Flush();
}

void TDeviceFile::Flush() {
    std::size_t done = 0;
    while (done < FBuffer.size()) {
        const ssize_t written = ::write(FFile.Handle(), FBuffer.data() + done, FBuffer.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk.
            const int error = written < 0 ? errno : ENOSPC;
            // Keep what did not reach the file out of any later attempt.
            FBuffer.erase(FBuffer.begin(), FBuffer.begin() + static_cast<std::ptrdiff_t>(done));
            throw EExportError(FileErrorText("Cannot write %s", FPath, error));
        }
        done += static_cast<std::size_t>(written);
    }
    FBuffer.clear();
}

}  // namespace orvanta
