#pragma once
// The routines of the copy phase: the check of a song's file name, the copy
// itself, whether a copy already in the destination can stay, and the short
// name under which the player finds the copy.

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/FileDescriptor.h"

namespace orvanta {

class TShortNames;

// Refuses (EExportError) a FileName that would not name a file inside the
// destination folder: empty, ".", "..", or holding a "/". Also refuses the
// names of the five index files, whose copy would overwrite the index, and
// the name of the export's temporary folder.
void CheckSongFileName(const std::string& FileName);

// A song file open for its copy, with its status.
struct TOpenSong {
    TFileDescriptor File;
    struct stat Status {};
};

// Opens the song file at Path for reading. Raises EExportError ("Cannot open
// the song file "…": …") when it cannot be opened.
TOpenSong OpenSong(const std::string& Path);

// Copies the whole content of Song (opened from SongPath) into Copy, an empty
// file open for writing, gives Copy the song's modification time and closes
// it. Messages name CopyPath, the file that Copy becomes. Raises
// EExportError naming the file that failed.
void CopySong(const TOpenSong& Song, const std::string& SongPath, TFileDescriptor Copy, const std::string& CopyPath);

// Whether the destination's entry Copy holds the copy that the export would
// write of the song file Song: a regular file of the same size whose
// modification time is the song's within 2 seconds (what FAT keeps of a
// time). An edit that keeps both a file's size and its modification time goes
// unseen.
bool IsUnchangedCopy(const struct stat& Song, const struct stat& Copy);

// The short (8.3) form of the path of an existing file, as its file system
// keeps it (only the last component is shortened); on a file system without
// short names, Path unchanged.
std::string GetShortName(const std::string& Path);
// The short name of the existing file FileName of the folder whose names
// Folder keeps: what the player finds the copy by, relative to that folder.
std::string GetShortName(TShortNames& Folder, const std::string& FileName);
// The same for several files at once (TShortNames::ShortNames).
std::vector<std::string> GetShortNames(TShortNames& Folder, const std::vector<std::string>& FileNames);

}  // namespace orvanta
