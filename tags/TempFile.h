#pragma once
// Temporary files "ID3TMP<hex>.tmp": where the tag engine stages compressed
// frame data and builds a rewritten song before it takes the song's place.

#include <memory>
#include <string>

#include "platform/FileStream.h"

namespace orvanta {

// A path "ID3TMP<hex>.tmp" in Folder (the temporary directory when empty)
// where no file exists yet.
std::string MakeTempFileName(const std::string& Folder = {});

// The file a rewrite of FileName replaces: the path with every symbolic link
// resolved, so that a song that is a link stays a link; the path as it is
// when that fails.
std::string ReplacementTarget(const std::string& FileName);

// The folder of the file FileName, "." when the path names none.
std::string FolderOfFile(const std::string& FileName);

// Removes the files "ID3TMP<hex>.tmp" in Folder that no living writer holds:
// what rewrites killed on a file system without unnamed files left behind.
// A file that cannot be opened or locked is left alone.
void RemoveTempFileLeftovers(const std::string& Folder);

// A new temporary file in a folder, open for reading and writing, and locked
// (flock) from its creation, so that no cleaner takes it for a leftover and
// no edit of the file it replaces takes it before its writer is done. Where the file
// system can, the file has no name until Replace gives it one, so that a
// process killed meanwhile leaves nothing behind; elsewhere (FAT, say) it is
// created under its name at once. Deleted when the object goes, whatever
// happened meanwhile, unless it replaced a file.
class TTempFile {
public:
    // Creates the file in Folder (the temporary directory when empty), or
    // raises "Cannot create file "%s". %s".
    explicit TTempFile(const std::string& Folder = {});
    ~TTempFile();
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    TFileStream& Stream() { return *FStream; }
    // The name the file has, or gets when it is linked into its folder.
    const std::string& FileName() const { return FFileName; }

    // Puts the finished file in the place of Target, a file in the same
    // folder: gives it Target's permissions (and, for root, its owner),
    // forces its bytes onto the medium, and renames it over Target, so that
    // Target is either the old file or the whole new one. Returns the file,
    // open for reading and writing and still locked, so that no other edit
    // can take it before its writer lets go. Raises EFileStreamError.
    TFileDescriptor Replace(const std::string& Target);

private:
    void CreateNamed();
    void LinkIntoFolder();

    std::string FFolder;
    std::string FFileName;
    std::unique_ptr<TFileStream> FStream;
    bool FNamed = false;
};

}  // namespace orvanta
