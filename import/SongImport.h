#pragma once
// Song import: one audio file becomes one row of Songs, with the Album,
// Artist and Genre rows it needs.

#include <memory>
#include <string>

#include "database/LibraryPath.h"
#include "import/ImportError.h"

namespace orvanta {

class TID3Engine;
class IMediaLength;

// The part of Path after its last "/"; the whole of Path when it has none.
std::string GetFileName(const std::string& Path);

// The part of Path up to and including its last "/"; empty when it has none.
std::string GetDirectory(const std::string& Path);

// One import of any number of songs into a library. Its connection opens at
// the first song and its statements are prepared once; a library that does
// not open raises ELibraryFailure, which stops a job over many songs. Each
// song is one transaction: it is wholly in the library or not at all,
// whatever stops the program.
class TImportSession {
public:
    // The engine (inactive, set up as the caller wants it) and the media
    // service must outlive the session.
    TImportSession(TLibraryLocation Library, TID3Engine& ID3Engine, IMediaLength& MediaPlayer);
    ~TImportSession();
    TImportSession(const TImportSession&) = delete;
    TImportSession& operator=(const TImportSession&) = delete;

    // Imports the file whose full path is Directory (ending in "/") followed
    // by FileName, of any format (ReadSong): its length, its album, artist,
    // genre, track and title, as the library keeps texts, and the tag's own
    // texts where they are more than Latin-1. Every call adds one Songs row. Raises whatever error stops it (EImportError when the file
    // cannot be read for its tag), and ESongSkipped for an MP4 file that
    // holds video; the media file is closed and the engine inactive again on
    // every way out, and a failed or skipped song stores nothing.
    void Addsong(const std::string& FileName, const std::string& Directory);

    // Whether a row of Songs holds this Directory and FileName already.
    bool IsKnown(const std::string& FileName, const std::string& Directory);

private:
    struct TConnection;
    TConnection& Connection();

    TLibraryLocation FLibrary;
    TID3Engine& FEngine;
    IMediaLength& FMedia;
    std::unique_ptr<TConnection> FConnection;
};

// Imports one file into Library through a session of its own (Add File).
void Addsong(const TLibraryLocation& Library, TID3Engine& ID3Engine, IMediaLength& MediaPlayer,
             const std::string& FileName, const std::string& Directory);

}  // namespace orvanta
