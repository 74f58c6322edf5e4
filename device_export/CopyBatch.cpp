/*
 * Gathers songs for the destination folder and finishes them together. Copy, Place and Keep add
 * entries; those of the first two wait under temporary names until Rename gives them their final
 * ones. Finish then writes each song's id and short name to the name file, reports the songs
 * through Placed and empties the batch. PutCopiesInPlace only renames and reports, without name
 * records.
 */
#include "device_export/CopyBatch.h"

#include "device_export/CreateDB.h"
#include "device_export/DestinationFolder.h"
#include "device_export/DeviceFileWriter.h"
#include "device_export/SongCopy.h"
#include "platform/FreeSpace.h"
#include "platform/ShortNames.h"

namespace orvanta {

TCopyBatch::TCopyBatch(TDestinationFolder& Folder, TShortNames& ShortNames, TDeviceFile& NameFile,
                       std::uint64_t AllocationUnit)
    : FFolder(Folder), FShortNames(ShortNames), FNameFile(NameFile), FAllocationUnit(AllocationUnit) {}

bool TCopyBatch::Holds(const std::string& FileName) const { return FFoldedNames.count(FoldedFileName(FileName)) != 0; }

// Kept songs add no bytes, so only the song count limits a batch made of them.
bool TCopyBatch::Full() const { return FSongs.size() >= kBatchSongs || FBytes >= kBatchBytes; }

void TCopyBatch::Copy(std::int64_t Id, const std::string& SongPath, const std::string& FileName) {
    const TOpenSong song = OpenSong(SongPath);
    // The library's own folder as the destination: the song is its copy.
    struct stat present {};
    if (FFolder.Status(FileName, present) && present.st_dev == song.Status.st_dev &&
        present.st_ino == song.Status.st_ino) {
        Keep(Id, FileName);
        return;
    }
    const std::string copy_path = FFolder.PathOf(FileName);
    auto temporary = FFolder.CreateTemporary(copy_path);
    try {
        CopySong(song, SongPath, std::move(temporary.File), copy_path);
    } catch (...) {
        // The temporary is not in FSongs yet, so nothing later in the batch would know of it.
        FFolder.Discard(temporary.Name);
        throw;
    }
    FSongs.push_back({Id, FileName, std::move(temporary.Name), false});
    FFoldedNames.insert(FoldedFileName(FileName));
    FBytes += AllocatedSize(static_cast<std::uint64_t>(song.Status.st_size), FAllocationUnit);
    FHasCopies = true;
}

void TCopyBatch::Place(std::int64_t Id, const std::string& Temporary, const std::string& FileName,
                       std::uint64_t Bytes) {
    // Adopted before it is recorded: if this throws, the batch is unchanged.
    FFolder.Adopt(Temporary);
    FSongs.push_back({Id, FileName, Temporary, false});
    FFoldedNames.insert(FoldedFileName(FileName));
    FBytes += AllocatedSize(Bytes, FAllocationUnit);
    FHasCopies = true;
}

void TCopyBatch::Keep(std::int64_t Id, const std::string& FileName) {
    FSongs.push_back({Id, FileName, std::string(), false});
    FFoldedNames.insert(FoldedFileName(FileName));
}

void TCopyBatch::Rename() {
    if (FHasCopies) FFolder.Flush();
    for (auto& song : FSongs) {
        // An empty Temporary marks a song that was kept or is already renamed. As each is cleared
        // right after its own rename, a call after a failure goes on with the songs still waiting.
        if (song.Temporary.empty()) continue;
        FFolder.PutInPlace(song.Temporary, song.FileName);
        song.Temporary.clear();
        song.Copied = true;
    }
    FHasCopies = false;
}

void TCopyBatch::Finish() {
    Rename();
    // Nothing renames or removes a file of the batch before its short name is read.
    std::vector<std::string> names;
    names.reserve(FSongs.size());
    for (const auto& song : FSongs) names.push_back(song.FileName);
    // Names go in and come back in the order of FSongs, which pairs short_names[i] with the id of
    // FSongs[i] below.
    const std::vector<std::string> short_names = GetShortNames(FShortNames, names);
    for (std::size_t i = 0; i < FSongs.size(); ++i) {
        FNameFile.WriteInteger(FSongs[i].Id);
        FNameFile.WriteText(short_names[i]);
    }
    if (Placed)
        for (const auto& song : FSongs) Placed(song.FileName, song.Copied);
    // Reached only when every step above succeeded; after an exception the entries are still held.
    FSongs.clear();
    FFoldedNames.clear();
    FBytes = 0;
}

void TCopyBatch::PutCopiesInPlace() noexcept {
    try {
        if (!FHasCopies) return;
        Rename();
        FFolder.Flush();
        if (Placed)
            for (const auto& song : FSongs)
                if (song.Copied) Placed(song.FileName, true);
    } catch (...) {
        // The copies left are removed with the temporary folder.
    }
}

}  // namespace orvanta
