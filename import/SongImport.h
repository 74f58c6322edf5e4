#pragma once
// Song import: one audio file becomes one row of Songs, with the Album,
// Artist and Genre rows it needs.

#include <string>

#include "database/LibraryPath.h"
#include "database/SqlText.h"  // EscapeChar, SqlLiteral

class TID3Engine;
class IMediaLength;

// The part of Path after its last "/"; the whole of Path when it has none.
std::string GetFileName(const std::string& Path);

// The part of Path up to and including its last "/"; empty when it has none.
std::string GetDirectory(const std::string& Path);

// Imports the file whose full path is Directory (ending in "/") followed by
// FileName: its length from MediaPlayer, its album, artist, genre, track and
// title from ID3Engine (which must be inactive), into Library through a
// connection of its own. Every call adds one Songs row. Raises whatever error
// stops it; the media file is closed, the engine inactive and the connection
// freed again on every way out.
void Addsong(const TLibraryLocation& Library, TID3Engine& ID3Engine, IMediaLength& MediaPlayer,
             const std::string& FileName, const std::string& Directory);
