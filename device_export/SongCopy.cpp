/*
 * Copies one song's content to a destination file, and supplies the checks around that: which file
 * names are refused, whether an existing copy can stay, and which short name a file has. OpenSong
 * pairs the open descriptor with its status, and CopySong takes both, so the time it stamps is the
 * one read at opening. Content goes through the kernel's copy first and through a read and write
 * loop only when that is refused at the start. Failures are raised as EExportError, including
 * those the short-name classes raise as Exception.
 */
#include "device_export/SongCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/AsciiText.h"
#include "common/SystemText.h"
#include "device_export/CreateDB.h"
#include "device_export/DestinationFolder.h"
#include "device_export/DeviceFileLayout.h"
#include "platform/ShortNames.h"
#include "platform/ShortPathName.h"

namespace orvanta {

namespace {

// Reads and writes in large blocks when the kernel cannot copy by itself.
constexpr std::size_t kCopyBlockSize = std::size_t{1024} * 1024;
// The most that one in-kernel copy call is asked to move.
constexpr std::size_t kKernelCopyChunk = std::size_t{1} << 30;

// The kernel's own copy. Returns false, having copied nothing, when it cannot
// copy between these two files, so that the caller copies by blocks.
bool KernelCopy(int Source, int Destination, const std::string& SourcePath, const std::string& DestinationPath) {
    bool copied_any = false;
    for (;;) {
        // The null offsets make the call use and advance both descriptors' own positions, so each
        // round continues where the last one ended.
        const ssize_t copied = ::copy_file_range(Source, nullptr, Destination, nullptr, kKernelCopyChunk, 0);
        if (copied > 0) {
            copied_any = true;
            continue;
        }
        // Zero bytes means the source is at its end; an empty song gets here in the first round
        // and counts as copied.
        if (copied == 0) return true;
        if (errno == EINTR) continue;
        const bool unsupported = errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
        // Falling back is right only while both positions are still at their start. After a
        // partial copy BlockCopy would begin mid-file, so the same error is then raised instead.
        if (unsupported && !copied_any) return false;
        throw EExportError(
            SystemErrorText("Cannot copy " + Quoted(SourcePath) + " to " + Quoted(DestinationPath), errno));
    }
}

void BlockCopy(int Source, int Destination, const std::string& SourcePath, const std::string& DestinationPath) {
    std::vector<char> block(kCopyBlockSize);
    for (;;) {
        const ssize_t got = ::read(Source, block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw EExportError(FileErrorText("Cannot read %s", SourcePath, errno));
        if (got == 0) return;
        std::size_t done = 0;
        while (done < static_cast<std::size_t>(got)) {
            // A write may take fewer bytes than asked: if 1000 were read and 600 written, the next
            // round writes the remaining 400 from offset 600.
            const ssize_t put = ::write(Destination, block.data() + done, static_cast<std::size_t>(got) - done);
            if (put < 0 && errno == EINTR) continue;
            // A write that returns 0 sets no errno, so it is reported as a full disk; retrying it
            // could loop forever.
            if (put <= 0)
                throw EExportError(FileErrorText("Cannot write %s", DestinationPath, put < 0 ? errno : ENOSPC));
            done += static_cast<std::size_t>(put);
        }
    }
}

}  // namespace

void CheckSongFileName(const std::string& FileName) {
    if (FileName.empty() || FileName == "." || FileName == ".." || FileName.find('/') != std::string::npos)
        throw EExportError("The song file name " + Quoted(FileName) +
                           " does not name a file in the destination folder; the song cannot be copied");
    // FAT, the players' file system, takes names without regard to case.
    std::array<std::string_view, 5> index_files{kListFiles[0].FileName, kListFiles[1].FileName, kListFiles[2].FileName,
                                                kSongsFileName, kNameFileName};
    for (const auto index_file : index_files)
        if (SameIgnoringAsciiCase(FileName, index_file))
            throw EExportError("The song file name " + Quoted(FileName) +
                               " is the name of an index file of the player; the song cannot be copied");
    if (SameIgnoringAsciiCase(FileName, kTemporaryFolderName))
        throw EExportError("The song file name " + Quoted(FileName) +
                           " is the name of the export's temporary folder; the song cannot be copied");
}

TOpenSong OpenSong(const std::string& Path) {
    TOpenSong song;
    song.File = TFileDescriptor(::open(Path.c_str(), O_RDONLY | O_CLOEXEC));
    // The status is read from the open descriptor, not the path, so it describes the very file
    // that will be copied even if the path is replaced meanwhile.
    if (!song.File.IsOpen() || ::fstat(song.File.Handle(), &song.Status) != 0)
        throw EExportError(FileErrorText("Cannot open the song file %s", Path, errno));
    return song;
}

void CopySong(const TOpenSong& Song, const std::string& SongPath, TFileDescriptor Copy, const std::string& CopyPath) {
    const int source = Song.File.Handle();
    ::posix_fadvise(source, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (!KernelCopy(source, Copy.Handle(), SongPath, CopyPath)) BlockCopy(source, Copy.Handle(), SongPath, CopyPath);
    // Last, as every write sets the time anew.
    const timespec times[2] = {{0, UTIME_OMIT}, Song.Status.st_mtim};
    if (::futimens(Copy.Handle(), times) != 0)
        throw EExportError(FileErrorText("Cannot set the modification time of %s", CopyPath, errno));
    // Closed explicitly because some file systems report a failed write only at this point.
    if (Copy.Close() != 0) throw EExportError(FileErrorText("Cannot write %s", CopyPath, errno));
}

bool IsUnchangedCopy(const struct stat& Song, const struct stat& Copy) {
    if (!S_ISREG(Copy.st_mode) || Copy.st_size != Song.st_size) return false;
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    constexpr std::int64_t kTolerance = 2 * kNanosecondsPerSecond;
    // The seconds are scaled before the nanosecond parts are added, so a negative nanosecond part
    // borrows correctly: 12.1 s against 10.9 s gives 2,000,000,000 - 800,000,000 = 1,200,000,000,
    // within the tolerance.
    const std::int64_t difference =
        (static_cast<std::int64_t>(Song.st_mtim.tv_sec) - static_cast<std::int64_t>(Copy.st_mtim.tv_sec)) *
            kNanosecondsPerSecond +
        (Song.st_mtim.tv_nsec - Copy.st_mtim.tv_nsec);
    return difference >= -kTolerance && difference <= kTolerance;
}

// Passes the message on unchanged and alters only the exception's type, as do the two overloads
// that follow.
std::string GetShortName(const std::string& Path) {
    try {
        return GetShortPathName(Path);
    } catch (const Exception& error) {
        throw EExportError(error.Message());
    }
}

std::string GetShortName(TShortNames& Folder, const std::string& FileName) {
    try {
        return Folder.ShortName(FileName);
    } catch (const Exception& error) {
        throw EExportError(error.Message());
    }
}

std::vector<std::string> GetShortNames(TShortNames& Folder, const std::vector<std::string>& FileNames) {
    try {
        return Folder.ShortNames(FileNames);
    } catch (const Exception& error) {
        throw EExportError(error.Message());
    }
}

}  // namespace orvanta
