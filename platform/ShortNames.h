#pragma once
// The short (8.3) names of the files of one folder on a FAT volume, read from
// the kernel once and kept, so that asking for each of a thousand new files
// costs one pass over the folder and not one pass per file.
//
// What was read stays right while the files exist: the kernel gives an entry
// its short name when it is made and keeps it, also when the file is
// rewritten or another file is renamed over it. A file that is deleted and
// made again may get another one; a watch on the folder (inotify) reports
// every name deleted or renamed away, and its entry is forgotten. Entries
// that appear later are read where the last read ended; a name still not
// found then is looked for in a new read of the whole folder (a new entry may
// take a place that a deleted one left).

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/FileDescriptor.h"

namespace orvanta {

// Name as FAT compares names under the kernel's default character set
// (ISO 8859-1): the library's Latin-1 case rule (common/Latin1Case.h).
std::string FoldedFileName(const std::string& Name);

class TShortNames {
public:
    // Folder: the folder's path, with or without a trailing "/". Nothing is
    // read before the first question.
    explicit TShortNames(std::string Folder);

    TShortNames(const TShortNames&) = delete;
    TShortNames& operator=(const TShortNames&) = delete;

    // The short name of the existing file Name of the folder, for example
    // "SEASON~1.MP3" for "Season of the Witch.mp3". An entry whose long name
    // is Name wins; otherwise one whose long name or short name equals Name
    // once both are folded (FoldedFileName), as FAT takes names (the file
    // that a copy to Name has replaced). On a file system that keeps no
    // short names, Name itself. Raises Exception when the folder cannot be
    // read or holds no such file.
    std::string ShortName(const std::string& Name);
    // The short names of the existing files Names, each as ShortName gives
    // it, with the watch read once for them all rather than once a name:
    // for the names of files that nothing renames or deletes meanwhile.
    std::vector<std::string> ShortNames(const std::vector<std::string>& Names);

    // The long name of the file whose short name is ShortName (compared as
    // FAT compares names), or nothing when the folder holds none; on a file
    // system that keeps no short names, ShortName itself. Reads the whole
    // folder; raises Exception when it cannot be read.
    std::optional<std::string> LongName(const std::string& ShortName);

private:
    void Open();
    // What the watch reports: the names kept that may be wrong now go.
    void CatchUp();
    std::string KeptOrReadShortName(const std::string& Name);
    void ForgetRemovedNames();
    void Forget(const std::string& Name);
    void ForgetAll();
    // Reads from the last entry read (or from the start) to the folder's end.
    void ReadOn();
    void Add(const std::string& ShortName, const std::string& LongName);
    const std::string* Find(const std::string& Name, bool ExactOnly) const;

    enum class TKind { Unknown, NoShortNames, Fat };

    std::string FFolder;
    TKind FKind = TKind::Unknown;
    TFileDescriptor FDirectory;
    TFileDescriptor FWatch;  // inotify; not open when no watch could be set
    // The folder position of the last entry read, from which reading goes on.
    long long FLastEntry = -1;
    std::unordered_map<std::string, std::string> FShortByLong;
    // Folded (FoldedFileName) long and short names -> the long name; the
    // first entry of the folder wins.
    std::unordered_map<std::string, std::string> FLongByFoldedLong;
    std::unordered_map<std::string, std::string> FLongByFoldedShort;
};

}  // namespace orvanta
