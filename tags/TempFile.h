#pragma once
// A new temporary file "ID3TMP<hex>.tmp", open for reading and writing, and
// deleted when the object goes, whatever happened meanwhile.

#include <memory>
#include <string>

#include "platform/FileStream.h"

// A path "ID3TMP<hex>.tmp" in Folder (the temporary directory when empty)
// where no file exists yet.
std::string MakeTempFileName(const std::string& Folder = {});

class TTempFile {
public:
    // Creates the file in Folder (the temporary directory when empty), or
    // raises "Cannot create file "%s". %s".
    explicit TTempFile(const std::string& Folder = {});
    ~TTempFile();
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    TFileStream& Stream() { return *FStream; }
    const std::string& FileName() const { return FFileName; }
    // The file now belongs to the caller (it was renamed into place): it is
    // closed and no longer deleted.
    void Release();

private:
    std::string FFileName;
    std::unique_ptr<TFileStream> FStream;
};
