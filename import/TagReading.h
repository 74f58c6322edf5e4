#pragma once
// How the program reads a song's tag for the library: the tag engine set up
// as the import uses it, and the five texts the library keeps, read through
// it. The main window, the terminal's commands and the worker of a job over
// many songs all make their engine here.

#include <memory>
#include <string>

#include "database/SongTags.h"

namespace orvanta {

class TID3Engine;

// A new engine that looks for a tag only at the start of a file and writes
// no ID3v1 record unless a save asks for one where the file has one.
std::unique_ptr<TID3Engine> ImportTagEngine();

// The texts of the active Engine's tag (the genre reference "(17)" as its
// name); a text that its ID3v2 tag lacks comes from the file's ID3v1 record,
// then from an APEv2 tag at the file's end (read only then). Empty texts
// when it is inactive.
TSongTags SongTagsOf(const TID3Engine& Engine);

// The texts of the file at Path, the engine active on it only meanwhile.
// Raises EImportError when the file cannot be opened, and whatever reading
// the tag raises.
TSongTags ReadSongTags(TID3Engine& Engine, const std::string& Path);

// The title of a song whose tag gives none: the name of its file (the last
// part of Path) without its extension, through the text rules of a tag's
// texts: read as UTF-8 where it is valid UTF-8, otherwise as Latin-1.
std::string FileNameTitle(const std::string& Path);

// Tags as the library keeps them for the file at Path: an empty title takes
// FileNameTitle, so that no song is a blank row in the window or on the
// player.
TSongTags WithFileNameTitle(TSongTags Tags, const std::string& Path);

// The texts that the library keeps for the file at Path (the import and the
// update): ReadSongTags WithFileNameTitle.
TSongTags ReadLibraryTags(TID3Engine& Engine, const std::string& Path);

}  // namespace orvanta
