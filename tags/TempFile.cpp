#include "tags/TempFile.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

std::string MakeTempFileName(const std::string& Folder) {
    std::string directory = Folder.empty() ? std::filesystem::temp_directory_path().string() : Folder;
    if (directory.empty() || directory.back() != '/') directory += '/';
    // Seeded from the clock and the system's entropy, so that engines in two
    // processes started together do not race for the same names.
    thread_local std::mt19937 random(static_cast<std::uint32_t>(
        std::random_device{}() ^
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
    std::uniform_int_distribution<std::uint32_t> pick(0, 2147483646u);
    for (;;) {
        char name[32];
        std::snprintf(name, sizeof name, "ID3TMP%02X.tmp", static_cast<unsigned>(pick(random)));
        std::string path = directory + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return path;
    }
}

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
