#include "tags/TempFile.h"

#include <unistd.h>
#include <cerrno>

#include "tags/ID3Routines.h"

TTempFile::TTempFile(const std::string& Folder) {
    // A name found free may be taken by another process before we create it;
    // creation is exclusive, so try a fresh name then.
    for (int attempt = 0;; ++attempt) {
        FFileName = MakeTempFileName(Folder);
        try {
            FStream = std::make_unique<TFileStream>(FFileName, TFileMode::fmCreate);
            return;
        } catch (const EFileStreamError& error) {
            if (error.Error() != EEXIST || attempt >= 16) throw;
        }
    }
}

TTempFile::~TTempFile() {
    if (!FStream) return;
    FStream.reset();
    ::unlink(FFileName.c_str());
}

void TTempFile::Release() { FStream.reset(); }
