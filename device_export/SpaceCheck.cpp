#include "device_export/SpaceCheck.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "common/SizeText.h"
#include "common/SystemText.h"
#include "database/sqlite3dll.h"
#include "device_export/CopyBatch.h"
#include "device_export/CopyNames.h"
#include "device_export/CreateDB.h"
#include "device_export/DestinationFolder.h"
#include "device_export/DeviceFileLayout.h"
#include "device_export/SongCopy.h"
#include "platform/FileDescriptor.h"
#include "platform/FreeSpace.h"
#include "platform/ShortNames.h"

namespace orvanta {

namespace {

// The status of files by folder and name. The folder last asked for stays
// open and its files are looked up relative to it: songs imported together
// lie in one folder and follow each other in the library, so a library of
// 100,000 songs does not walk each song's whole path again. One descriptor
// at a time, so that a library spread over thousands of folders cannot use
// them all up.
class TFolderStatus {
public:
    // The status of Name in Folder (links followed), or false when there is
    // no regular file of that name.
    bool Status(const std::string& Folder, const std::string& Name, struct stat& Status) {
        if (Folder != FFolderPath || !FFolder.IsOpen()) {
            FFolderPath = Folder;
            FFolder = TFileDescriptor(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        }
        const int folder = FFolder.IsOpen() ? FFolder.Handle() : AT_FDCWD;
        const std::string path = FFolder.IsOpen() ? Name : Folder + Name;
        return ::fstatat(folder, path.c_str(), &Status, 0) == 0 && S_ISREG(Status.st_mode);
    }

private:
    std::string FFolderPath;
    TFileDescriptor FFolder;
};

std::uint64_t NameHash(std::string_view Name) { return std::hash<std::string_view>{}(Name); }

bool HasNonAscii(std::string_view Name) {
    return std::any_of(Name.begin(), Name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// A song's file, with its status once StatusOfSources has asked for it.
struct TSourceFile {
    std::int64_t Id = 0;
    std::string FileName;
    std::string Directory;
    // The name of its copy (CopyNames.h), and its length in seconds.
    std::string CopyName;
    std::int64_t Seconds = 0;
    bool Exists = false;
    struct stat Status {};
};

// The songs are measured in runs of this many; a full run's status calls are
// shared out among a few threads: a library of a million songs would
// otherwise spend most of its plan waiting for them one at a time.
constexpr std::size_t kSourceRun = 8192;
constexpr unsigned kMostStatusThreads = 4;

void StatusOfSources(std::vector<TSourceFile>& Files) {
    const auto run = [&Files](std::size_t Begin, std::size_t End) {
        TFolderStatus folder;
        for (std::size_t i = Begin; i < End; ++i)
            Files[i].Exists = folder.Status(Files[i].Directory, Files[i].FileName, Files[i].Status);
    };
    const unsigned threads =
        Files.size() < kSourceRun ? 1 : std::clamp(std::thread::hardware_concurrency(), 1u, kMostStatusThreads);
    if (threads == 1) {
        run(0, Files.size());
        return;
    }
    const std::size_t share = (Files.size() + threads - 1) / threads;
    std::vector<std::exception_ptr> failures(threads);
    {
        std::vector<std::jthread> helpers;
        for (unsigned t = 1; t < threads; ++t)
            helpers.emplace_back([&, t] {
                try {
                    run(std::min(Files.size(), t * share), std::min(Files.size(), (t + 1) * share));
                } catch (...) {
                    failures[t] = std::current_exception();
                }
            });
        try {
            run(0, std::min(Files.size(), share));
        } catch (...) {
            failures[0] = std::current_exception();
        }
    }
    for (const auto& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

// What one file name of the destination gets from the library's songs.
struct TNameUse {
    std::uint32_t Songs = 0;
    std::uint64_t Largest = 0;  // the largest of its songs, in allocation units
    std::uint64_t Bytes = 0;    // the sizes of its songs
    bool SongExists = false;    // the status of its first song, if it has one
    struct stat Song {};
    bool Converted = false;  // its song is converted: Bytes is the estimate
    bool Kept = false;       // its converted copy stays as it is
};

// What the copies add to the destination: see TSpaceNeed.
class TCopySpace {
public:
    TCopySpace(const TDestinationFolder& Folder, bool ChangedOnly, std::uint64_t Unit, const TKnownCopies* Known)
        : FFolder(Folder), FChangedOnly(ChangedOnly), FUnit(Unit), FKnown(ChangedOnly ? Known : nullptr) {
        // Names are looked up in the destination only where it may hold them,
        // so that the export into an empty folder asks nothing of it. FAT
        // finds a name in another case; names with letters beyond ASCII are
        // always looked up.
        for (const auto& name : Folder.Names()) FPresent.push_back(NameHash(FoldedFileName(name)));
        std::sort(FPresent.begin(), FPresent.end());
    }

    // Counts the copies of Name; returns true when its one song's copy stays
    // as it is.
    bool Add(const std::string& Name, const TNameUse& Use) {
        struct stat copy {};
        const std::string folded = FoldedFileName(Name);
        bool has_copy = false;
        // The record's figures are those of the copy as it was written: its
        // status is not asked for, and nor is whether it is the song itself.
        const TRecordedCopy* known = KnownCopy(folded);
        if (known) {
            copy.st_mode = S_IFREG;
            copy.st_size = static_cast<off_t>(known->Size);
            copy.st_mtim.tv_sec = static_cast<time_t>(known->ModificationTime);
            has_copy = true;
        } else {
            const bool may_exist =
                HasNonAscii(Name) ||
                (!FPresent.empty() && std::binary_search(FPresent.begin(), FPresent.end(), NameHash(folded)));
            has_copy = may_exist && FFolder.Status(Name, copy);
        }
        const std::uint64_t old = has_copy && S_ISREG(copy.st_mode) ? Allocated(copy.st_size) : 0;
        if (Use.Songs == 1 && Use.Kept && has_copy) return true;
        if (Use.Songs == 1 && Use.SongExists && has_copy && !Use.Converted) {
            // The song file itself, or (with ChangedOnly) its copy as the
            // export would write it: nothing is copied.
            if (!known && copy.st_dev == Use.Song.st_dev && copy.st_ino == Use.Song.st_ino) return true;
            if (FChangedOnly && IsUnchangedCopy(Use.Song, copy)) return true;
        }
        if (Use.Converted) {
            FConvertedSongs += Use.Songs;
            FConvertedBytes += Use.Bytes;
            FLargestConverted = std::max(FLargestConverted, Use.Largest);
        } else {
            FCopiedSongs += Use.Songs;
            FCopiedBytes += Use.Bytes;
        }
        if (Use.Largest > old) FGrowth += Use.Largest - old;
        // Beside its temporary copy, a name's earlier file stays until the
        // batch is in place. A batch holds one copy of a name at most; where
        // several songs copy to one name, that copy may replace another
        // song's, and counts whole.
        const std::uint64_t kept = Use.Songs == 1 ? std::min(Use.Largest, old) : Use.Largest;
        FKept += kept;
        FLargestKept = std::max(FLargestKept, kept);
        return false;
    }

    // Ahead: the converted copies finished ahead of the copy at most, each
    // in the export's folder until its turn.
    std::uint64_t Required(std::uint64_t Ahead) const {
        // A batch closes once its copies reach kBatchBytes: before its last
        // song it held less than that.
        return FGrowth + std::min(FKept, kBatchBytes - 1 + FLargestKept) +
               std::min(Ahead, FConvertedSongs) * FLargestConverted;
    }
    std::uint64_t ConvertedSongs() const { return FConvertedSongs; }
    std::uint64_t ConvertedBytes() const { return FConvertedBytes; }

    std::uint64_t Growth() const { return FGrowth; }
    std::uint64_t CopiedSongs() const { return FCopiedSongs; }
    std::uint64_t CopiedBytes() const { return FCopiedBytes; }

    std::uint64_t Allocated(off_t Size) const { return AllocatedSize(static_cast<std::uint64_t>(Size), FUnit); }

private:
    const TRecordedCopy* KnownCopy(const std::string& Folded) const {
        if (!FKnown) return nullptr;
        const auto it = FKnown->find(Folded);
        return it == FKnown->end() ? nullptr : &it->second;
    }

    const TDestinationFolder& FFolder;
    bool FChangedOnly;
    std::uint64_t FUnit;
    const TKnownCopies* FKnown;
    std::vector<std::uint64_t> FPresent;  // hashes of the destination's folded names
    std::uint64_t FGrowth = 0;
    std::uint64_t FKept = 0;
    std::uint64_t FLargestKept = 0;
    std::uint64_t FCopiedSongs = 0;
    std::uint64_t FCopiedBytes = 0;
    std::uint64_t FConvertedSongs = 0;
    std::uint64_t FConvertedBytes = 0;
    std::uint64_t FLargestConverted = 0;
};

// The rows of a name table and the bytes of their names.
std::pair<std::uint64_t, std::uint64_t> NameTableSize(TSqliteDatabase& Database, const TStatementText& Table) {
    const auto result = Database.OpenQuery("SELECT COUNT(*), TOTAL(length(CAST(Name AS BLOB))) FROM " + Table);
    return {static_cast<std::uint64_t>(result->ColumnInteger(0)), static_cast<std::uint64_t>(result->ColumnInteger(1))};
}

constexpr TStatementText kSongFilesStatement =
    "SELECT id, FileName, Directory, length(CAST(Name AS BLOB)), Length FROM Songs";

// Room for the ID3v2 tag of a converted copy.
constexpr std::uint64_t kConvertedTagBytes = 4096;

// The converted copies of ours, by their folded names.
std::unordered_map<std::string, const TRecordedCopy*> ConvertedCopies(const std::vector<TRecordedCopy>* Ours) {
    std::unordered_map<std::string, const TRecordedCopy*> converted;
    if (Ours)
        for (const auto& copy : *Ours)
            if (copy.Source) converted.emplace(FoldedFileName(copy.Name), &copy);
    return converted;
}

// Whether the recorded copy Copy was made from the song file Song, as it is
// now, at Quality, and is still the file it was.
bool IsUnchangedConversion(const TRecordedCopy& Recorded, const std::string& SongPath, const struct stat& Song,
                           const TMp3Quality& Quality, const struct stat& Copy) {
    const TConvertedSource& source = *Recorded.Source;
    return S_ISREG(Copy.st_mode) && static_cast<std::uint64_t>(Copy.st_size) == Recorded.Size &&
           SameModificationTime(Recorded.ModificationTime, Copy.st_mtim.tv_sec) && source.Path == SongPath &&
           source.Size == static_cast<std::uint64_t>(Song.st_size) && source.ModificationTime == Song.st_mtim.tv_sec &&
           source.Quality == Quality.Text();
}

bool Goes(const std::vector<std::int64_t>* Songs, std::int64_t Id) {
    return Songs == nullptr || std::binary_search(Songs->begin(), Songs->end(), Id);
}

}  // namespace

std::uint64_t ConvertedSizeBound(std::int64_t Seconds, const TMp3Quality& Quality) {
    // The library keeps whole seconds: one more covers what it rounded off.
    const auto seconds = static_cast<std::uint64_t>(std::max<std::int64_t>(Seconds, 0)) + 1;
    return seconds * static_cast<std::uint64_t>(Quality.HighestBitrate()) * 1000 / 8 + kConvertedTagBytes;
}

std::uint64_t ConvertedSizeEstimate(std::int64_t Seconds, const TMp3Quality& Quality) {
    const auto seconds = static_cast<std::uint64_t>(std::max<std::int64_t>(Seconds, 0));
    return seconds * static_cast<std::uint64_t>(Quality.NominalBitrate()) * 1000 / 8 + kConvertedTagBytes;
}

TSpaceNeed MeasureSpaceNeed(TSqliteDatabase& Database, const TDestinationFolder& Folder, bool ChangedOnly,
                            const std::vector<std::int64_t>* Songs, const TKnownCopies* Known,
                            const TConversionSpace& Conversion) {
    TFreeSpace free_space;
    try {
        free_space = GetFreeSpace(Folder.Path());
    } catch (const Exception& error) {
        throw EExportError(error.Message());
    }
    const std::uint64_t unit = free_space.AllocationUnit;

    // The file names that several songs share, found by their hashes first,
    // so that only those are kept by name (two names of one hash are both
    // kept, and still told apart).
    // Songs to convert are counted under their copies' names.
    std::vector<std::uint64_t> hashes;
    TCopyNames copy_names;
    {
        // A song to convert gets its copy's name once every name is known.
        std::vector<std::string> converted;
        const auto songs = Database.OpenQuery("SELECT id, FileName FROM Songs");
        for (; !songs->AtEnd(); songs->NextRow()) {
            if (!Goes(Songs, songs->ColumnInteger(0))) continue;
            std::string name = songs->ColumnText(1);
            copy_names.Add(name);
            if (IsConvertedSong(name))
                converted.push_back(std::move(name));
            else
                hashes.push_back(NameHash(name));
        }
        for (const auto& name : converted) hashes.push_back(NameHash(copy_names.Name(name)));
    }
    const auto converted_copies = ConvertedCopies(Conversion.Ours);
    std::sort(hashes.begin(), hashes.end());
    std::vector<std::uint64_t> shared;
    for (std::size_t i = 1; i < hashes.size(); ++i)
        if (hashes[i] == hashes[i - 1] && (shared.empty() || shared.back() != hashes[i])) shared.push_back(hashes[i]);
    hashes = {};

    TSpaceNeed need;
    TCopySpace copies(Folder, ChangedOnly, unit, Known);
    std::unordered_map<std::string, TNameUse> shared_names;
    std::uint64_t song_count = 0;
    std::uint64_t title_bytes = 0;
    std::uint64_t short_name_bytes = 0;
    std::uint64_t record_bytes = 0;
    const auto add_songs = [&](std::vector<TSourceFile>& files) {
        StatusOfSources(files);
        for (auto& file : files) {
            TNameUse song;
            song.Songs = 1;
            song.SongExists = file.Exists;
            song.Song = file.Status;
            song.Converted = IsConvertedSong(file.FileName);
            if (song.Converted) {
                song.Largest =
                    copies.Allocated(static_cast<off_t>(ConvertedSizeBound(file.Seconds, Conversion.Quality)));
                song.Bytes = ConvertedSizeEstimate(file.Seconds, Conversion.Quality);
                const auto recorded = converted_copies.find(FoldedFileName(file.CopyName));
                struct stat copy {};
                song.Kept = ChangedOnly && song.SongExists && recorded != converted_copies.end() &&
                            Folder.Status(recorded->second->Name, copy) &&
                            IsUnchangedConversion(*recorded->second, file.Directory + file.FileName, song.Song,
                                                  Conversion.Quality, copy);
            } else {
                song.Largest = song.SongExists ? copies.Allocated(song.Song.st_size) : 0;
                song.Bytes = song.SongExists ? static_cast<std::uint64_t>(song.Song.st_size) : 0;
            }
            if (!std::binary_search(shared.begin(), shared.end(), NameHash(file.CopyName))) {
                if (copies.Add(file.CopyName, song) && ChangedOnly) need.Unchanged.push_back(file.Id);
                continue;
            }
            auto& use = shared_names[file.CopyName];
            if (use.Songs == 0) {
                use = song;
            } else {
                ++use.Songs;
                use.Largest = std::max(use.Largest, song.Largest);
                use.Bytes += song.Bytes;
            }
        }
        files.clear();
    };
    std::vector<TSourceFile> files;
    files.reserve(kSourceRun);
    const auto songs = Database.OpenQuery(kSongFilesStatement);
    for (; !songs->AtEnd(); songs->NextRow()) {
        if (!Goes(Songs, songs->ColumnInteger(0))) continue;
        std::string song_name = songs->ColumnText(1);
        std::string directory = songs->ColumnText(2);
        CheckSongFileName(song_name);
        std::string file_name = copy_names.Name(song_name);
        ++song_count;
        title_bytes += static_cast<std::uint64_t>(songs->ColumnInteger(3));
        // A short name on FAT has at most 12 characters; elsewhere it is the name.
        short_name_bytes += std::max<std::uint64_t>(file_name.size(), 12);
        // A line of the record: "copy", the name, a size and a time; for a
        // converted copy its source's path, size, time and quality too.
        record_bytes += file_name.size() + 48;
        if (IsConvertedSong(song_name)) record_bytes += directory.size() + song_name.size() + 48;
        files.push_back({songs->ColumnInteger(0), std::move(song_name), std::move(directory), std::move(file_name),
                         songs->ColumnInteger(4)});
        if (files.size() == kSourceRun) add_songs(files);
    }
    add_songs(files);
    for (const auto& [file_name, use] : shared_names) copies.Add(file_name, use);

    // The index files, as large as the library's rows can make them: a list
    // file holds per name its id, two counts and its text, and each song adds
    // at most one id to each of the two lists of its name. (For a choice,
    // the whole name tables: a little more than its files take.)
    std::uint64_t index = 0;
    for (const auto& list : kListFiles) {
        const auto [names, name_bytes] = NameTableSize(Database, list.Table);
        index +=
            AllocatedSize(4 + 16 * (Songs ? std::min(names, song_count) : names) + name_bytes + 8 * song_count, unit);
    }
    index += AllocatedSize(4 + 28 * song_count + title_bytes, unit);      // Songs.bin
    index += AllocatedSize(4 + 8 * song_count + short_name_bytes, unit);  // Name.bin
    // The export's record of its copies: the one it begins with, grown by
    // its copies, beside the one it ends with until that is in place.
    index += AllocatedSize(32 + 2 * record_bytes, unit) + AllocatedSize(32 + record_bytes, unit);

    std::sort(need.Unchanged.begin(), need.Unchanged.end());
    need.AllocationUnit = unit;
    need.Available = free_space.FreeBytes;
    need.Required = copies.Required(Conversion.Ahead) + index;
    need.Songs = song_count;
    need.CopiedSongs = copies.CopiedSongs();
    need.CopiedBytes = copies.CopiedBytes();
    need.Growth = copies.Growth();
    need.IndexBytes = index;
    need.ConvertedSongs = copies.ConvertedSongs();
    need.ConvertedBytes = copies.ConvertedBytes();
    return need;
}

TSpaceNeed CheckFreeSpace(TSqliteDatabase& Database, const TDestinationFolder& Folder, bool ChangedOnly) {
    TSpaceNeed need = MeasureSpaceNeed(Database, Folder, ChangedOnly);
    if (need.Required <= need.Available) return need;
    throw EExportError(NoRoomText(Folder, need));
}

std::string NoRoomText(const TDestinationFolder& Folder, const TSpaceNeed& Need, std::uint64_t Freed) {
    const std::uint64_t available = Need.Available + Freed;
    const std::uint64_t missing = Need.Required > available ? Need.Required - available : 0;
    // In the units a person reads, so that the figures add up as shown.
    return "Not enough free space in " + Quoted(Folder.Path()) + " for the export: it needs " +
           SizeText(Need.Required) + ", " + FreeSpaceText(Need.Available) +
           (Freed > 0 ? " and " + SizeText(Freed) + " coming free from the copies it removes" : "") + ": " +
           SizeText(missing) + " missing. Nothing has been written.";
}

}  // namespace orvanta
