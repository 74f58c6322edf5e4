#pragma once
// The folder that receives an export, held open for the whole job. Every new
// file is written under a temporary name in a folder of the export's own
// inside it and renamed into place only when whole, so that a failed,
// stopped or killed export leaves each file of the destination as it was or
// whole and new, never half-written. Nothing in the destination is reached
// through a symbolic link: temporary files are made afresh (O_EXCL,
// O_NOFOLLOW), and a rename replaces a link of the file's name, not the file
// it points to.
//
// The temporary folder is ".orvanta-export"; its files are named by a number
// and ".tmp", or, for songs being converted, as the converters name them. The next export removes what a killed one left there, and
// nothing else. The export's record of its copies (PlayerRecord.h) stays in
// that folder between exports.

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/FileDescriptor.h"

namespace orvanta {

class TDestinationFolder {
public:
    // Opens Path, a folder ending in "/", and checks that it can be written
    // ("The destination "…" cannot be written: Read-only file system."). Then
    // takes it for this export alone, so that two programs never export into
    // one folder at once, and removes the leftovers of an earlier export.
    // Raises EExportError when any of this fails.
    explicit TDestinationFolder(std::string Path);
    // Opens Path only to look at it (the export's plan): nothing is checked,
    // taken or removed, and no file can be made.
    struct TExamineOnly {};
    TDestinationFolder(std::string Path, TExamineOnly);
    // Removes every temporary file not renamed into place, and the
    // temporary folder with them.
    ~TDestinationFolder();

    TDestinationFolder(const TDestinationFolder&) = delete;
    TDestinationFolder& operator=(const TDestinationFolder&) = delete;

    const std::string& Path() const { return FPath; }
    // The destination's own descriptor, for what works relative to it.
    int Handle() const { return FFolder.Handle(); }
    // Name's path in the destination, as messages show it.
    std::string PathOf(const std::string& Name) const { return FPath + Name; }

    // A new, empty temporary file, open for writing. Raises EExportError
    // naming Purpose (the path of the file it will become) when it cannot be
    // made.
    struct TTemporary {
        std::string Name;
        TFileDescriptor File;
    };
    TTemporary CreateTemporary(const std::string& Purpose);

    // Renames the temporary file Temporary to Name in the destination,
    // replacing what holds that name (a file, or a link itself). Raises
    // EExportError naming Name.
    void PutInPlace(const std::string& Temporary, const std::string& Name);
    // Renames the temporary file Temporary to Name in the temporary folder
    // itself, where the export keeps its record. Raises EExportError.
    void PutInTemporaryFolder(const std::string& Temporary, const std::string& Name);
    // The temporary folder's descriptor, made when it is not there yet.
    int TemporaryFolder();
    // Takes the file Temporary, made in the temporary folder by other means
    // (a converted copy), as one of its own temporary files.
    void Adopt(const std::string& Temporary);
    // Removes a temporary file that will not be put in place.
    void Discard(const std::string& Temporary) noexcept;

    // The names of the destination's entries.
    std::vector<std::string> Names() const;
    // The same with each entry's type as the listing gives it (DT_REG,
    // DT_LNK, ... or DT_UNKNOWN where the file system does not say).
    std::vector<std::pair<std::string, unsigned char>> TypedNames() const;

    // The status of Name in the destination itself (a link is not followed).
    // False when there is no such entry.
    bool Status(const std::string& Name, struct stat& Status) const;

    // Waits until everything written to the destination's file system is on
    // its medium. Raises EExportError.
    void Flush();

    // Removes the temporary folder once every file is in place (the
    // destructor does it too, after discarding what is left in it).
    void RemoveTemporaryFolder() noexcept;

private:
    void OpenTemporaryFolder();
    void RemoveLeftovers();

    std::string FPath;
    TFileDescriptor FFolder;
    TFileDescriptor FTemporaryFolder;  // open once the first temporary file is made
    // Temporary files made and neither put in place nor discarded yet.
    std::unordered_set<std::string> FTemporaries;
    std::uint64_t FNextTemporary = 1;
};

// The name of the export's temporary folder in a destination.
inline constexpr const char* kTemporaryFolderName = ".orvanta-export";

}  // namespace orvanta
