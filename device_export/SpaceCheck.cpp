#include "device_export/SpaceCheck.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <unordered_map>

#include "database/sqlite3dll.h"
#include "device_export/CreateDB.h"
#include "device_export/DeviceFiles.h"
#include "device_export/SongCopy.h"
#include "platform/FileDescriptor.h"
#include "platform/FreeSpace.h"

namespace {

// Sizes of files by folder and name. The folder last asked for stays open and
// its files are looked up relative to it: songs imported together lie in one
// folder and follow each other in the library, so a library of 100,000 songs
// does not walk each song's whole path again. One descriptor at a time, so
// that a library spread over thousands of folders cannot use them all up.
class TFolderSizes {
public:
    // The size of the regular file Name in Folder, or nothing when there is none.
    bool FileSize(const std::string& Folder, const std::string& Name, std::uint64_t& Size) {
        if (Folder != FFolderPath || !FFolder.IsOpen()) {
            FFolderPath = Folder;
            FFolder = TFileDescriptor(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        }
        const int folder = FFolder.IsOpen() ? FFolder.Handle() : AT_FDCWD;
        const std::string path = FFolder.IsOpen() ? Name : Folder + Name;
        struct stat status {};
        if (::fstatat(folder, path.c_str(), &status, 0) != 0 || !S_ISREG(status.st_mode)) return false;
        Size = static_cast<std::uint64_t>(status.st_size);
        return true;
    }

private:
    std::string FFolderPath;
    TFileDescriptor FFolder;
};

std::string Megabytes(std::uint64_t Bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(Bytes) / (1024.0 * 1024.0));
    return text;
}

}  // namespace

TSpaceNeed MeasureSpaceNeed(TSqliteDatabase& Database, const std::string& Destination) {
    TFreeSpace free_space;
    try {
        free_space = GetFreeSpace(Destination);
    } catch (const Exception& error) {
        throw EExportError(error.Message());
    }

    TFolderSizes sizes;
    std::unordered_map<std::string, std::uint64_t> largest;  // by file name
    const auto songs = Database.OpenQuery("SELECT FileName, Directory FROM Songs");
    for (; !songs->AtEnd(); songs->NextRow()) {
        const std::string file_name = songs->ColumnText(0);
        CheckSongFileName(file_name);
        std::uint64_t size = 0;
        sizes.FileSize(songs->ColumnText(1), file_name, size);
        auto& entry = largest[file_name];
        if (size > entry) entry = size;
    }

    TSpaceNeed need;
    need.Available = free_space.FreeBytes;
    for (const auto& [file_name, size] : largest) {
        need.Required += AllocatedSize(size, free_space.AllocationUnit);
        std::uint64_t replaced = 0;
        if (sizes.FileSize(Destination, file_name, replaced))
            need.Available += AllocatedSize(replaced, free_space.AllocationUnit);
    }
    return need;
}

void CheckFreeSpace(TSqliteDatabase& Database, const std::string& Destination) {
    const TSpaceNeed need = MeasureSpaceNeed(Database, Destination);
    if (need.Required <= need.Available) return;
    const std::uint64_t missing = need.Required - need.Available;
    throw EExportError("Not enough free space in \"" + Destination + "\" for the songs: they need " +
                       std::to_string(need.Required) + " bytes, " + std::to_string(need.Available) +
                       " bytes can be used; " + std::to_string(missing) + " bytes (" + Megabytes(missing) +
                       ") are missing. Nothing has been written.");
}
