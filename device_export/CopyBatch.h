#pragma once
// The copies of the export, made in batches: a batch of songs is copied to
// temporary files, the destination is flushed to its medium once, and then
// the copies are renamed into place and their short names written to
// Name.bin. A power cut thus leaves each song as it was or whole and new,
// never a song renamed into place whose data is not yet on the medium. The
// short names are read after the renames: on FAT a file renamed over another
// keeps that one's short name, and a new name gets its short name then.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace orvanta {

class TDestinationFolder;
class TDeviceFile;
class TShortNames;

// A batch closes after this many songs or once its copies take this much of
// the destination, whichever comes first: the songs that a batch replaces
// are on the medium twice until it is renamed into place.
inline constexpr std::size_t kBatchSongs = 1000;
inline constexpr std::uint64_t kBatchBytes = std::uint64_t{64} * 1024 * 1024;

class TCopyBatch {
public:
    // Copies into Folder; the records go to NameFile, their short names come
    // from ShortNames (kept for Folder). AllocationUnit: the destination's.
    TCopyBatch(TDestinationFolder& Folder, TShortNames& ShortNames, TDeviceFile& NameFile,
               std::uint64_t AllocationUnit);

    TCopyBatch(const TCopyBatch&) = delete;
    TCopyBatch& operator=(const TCopyBatch&) = delete;

    // Whether a song of FileName waits in this batch: FAT takes names without
    // regard to case, so a later song of that name must wait for the next
    // batch, or the copies would reach the name in the wrong order.
    bool Holds(const std::string& FileName) const;

    // Told of each song's name once its copy is in place (Copied) or, for a
    // song kept as it was, once the batch is done: the export's record
    // follows it.
    std::function<void(const std::string& FileName, bool Copied)> Placed;
    bool Full() const;

    // Copies the song at SongPath into a temporary file that becomes
    // FileName. When the destination's FileName is the song file itself,
    // nothing is copied. Raises EExportError; a copy that failed is removed.
    void Copy(std::int64_t Id, const std::string& SongPath, const std::string& FileName);
    // A song converted to MP3: Temporary, a file of the destination's
    // temporary folder holding Bytes, becomes FileName (the copy's name).
    void Place(std::int64_t Id, const std::string& Temporary, const std::string& FileName, std::uint64_t Bytes);
    // A song whose copy in the destination stays as it is.
    void Keep(std::int64_t Id, const std::string& FileName);

    // Flushes the copies to the medium, renames them into place and writes
    // the Name.bin records of the batch's songs, in their order.
    void Finish();
    // For a job that ends before its last song: puts the copies made so far
    // in place as Finish does, as far as that goes, but writes no records
    // (the job's Name.bin is not put in place). Never raises; what cannot be
    // put in place is removed with the temporary folder.
    void PutCopiesInPlace() noexcept;

private:
    struct TSong {
        std::int64_t Id;
        std::string FileName;
        std::string Temporary;  // empty when nothing was copied
        bool Copied;            // its copy is in place
    };

    void Rename();

    TDestinationFolder& FFolder;
    TShortNames& FShortNames;
    TDeviceFile& FNameFile;
    std::uint64_t FAllocationUnit;
    std::vector<TSong> FSongs;
    std::unordered_set<std::string> FFoldedNames;
    std::uint64_t FBytes = 0;
    bool FHasCopies = false;
};

}  // namespace orvanta
