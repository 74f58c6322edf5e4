#pragma once
// The short (8.3) names that a FAT file system keeps beside its long names.
// A player reads its files by these names.

#include <string>

namespace orvanta {

// Path with its last component replaced by the short name that the FAT volume
// holding the file keeps for it, for example "/media/PLAYER/Season of the
// Witch.mp3" gives "/media/PLAYER/SEASON~1.MP3". On a file system that keeps
// no short names, Path unchanged. The file must exist. Raises Exception when
// the FAT folder cannot be read or does not list the file. Reads the whole
// folder: for many files of one folder, ask one TShortNames (ShortNames.h).
std::string GetShortPathName(const std::string& Path);

}  // namespace orvanta
