#pragma once
// The three routines of the copy phase: the check of a song's file name, the
// copy itself, and the short name under which the player finds the copy.

#include <string>

class TShortNames;

// Refuses (EExportError) a FileName that would not name a file inside the
// destination folder: empty, ".", "..", or holding a "/". Also refuses the
// names of the five index files, whose copy would overwrite the index.
void CheckSongFileName(const std::string& FileName);

// Copies the whole content of Source into Destination, replacing a file of
// that name; no time stamps or attributes come along. When Source cannot be
// opened, no destination file is created. When both name the same file, it is
// left as it is. Raises EExportError naming the file that failed.
void CopySong(const std::string& Source, const std::string& Destination);

// The short (8.3) form of the path of an existing file, as its file system
// keeps it (only the last component is shortened); on a file system without
// short names, Path unchanged.
std::string GetShortName(const std::string& Path);
// The short name of the existing file FileName of the folder whose names
// Folder keeps: what the player finds the copy by, relative to that folder.
std::string GetShortName(TShortNames& Folder, const std::string& FileName);
