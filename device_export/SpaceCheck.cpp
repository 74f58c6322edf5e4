#include "device_export/SpaceCheck.h"

#include <sys/stat.h>

#include <cstdio>
#include <unordered_map>

#include "device_export/CreateDB.h"
#include "device_export/DeviceFiles.h"
#include "device_export/SongCopy.h"
#include "library/sqlite3dll.h"
#include "platform/FreeSpace.h"

namespace {

// The size of a regular file, or nothing when there is none.
bool FileSize(const std::string& Path, std::uint64_t& Size) {
    struct stat status {};
    if (::stat(Path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    Size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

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

    std::unordered_map<std::string, std::uint64_t> largest;  // by file name
    const auto songs = Database.OpenQuery("SELECT FileName, Directory FROM Songs");
    for (; !songs->AtEnd(); songs->NextRow()) {
        const std::string file_name = songs->ColumnText(0);
        CheckSongFileName(file_name);
        std::uint64_t size = 0;
        FileSize(songs->ColumnText(1) + file_name, size);
        auto& entry = largest[file_name];
        if (size > entry) entry = size;
    }

    TSpaceNeed need;
    need.Available = free_space.FreeBytes;
    for (const auto& [file_name, size] : largest) {
        need.Required += AllocatedSize(size, free_space.AllocationUnit);
        std::uint64_t replaced = 0;
        if (FileSize(Destination + file_name, replaced))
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
