#pragma once
// A fresh folder under the system's temporary directory, removed with its
// contents when the object goes.

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "database/LibraryPath.h"

namespace orvanta {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder as text, ending in "/".
    std::string Folder() const { return path_.string() + "/"; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Writes bytes to a file, replacing it.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// The whole content of a file.
std::string ReadFile(const std::filesystem::path& path);
// The names of a folder's entries.
std::set<std::string> EntryNames(const std::filesystem::path& folder);
// The content of each regular file of a folder, by name.
std::map<std::string, std::string> FileContents(const std::filesystem::path& folder);

// Bytes this process has read through system calls so far.
long long BytesRead();

// A temporary folder with a Database.db holding the four tables.
class TempLibrary {
public:
    TempLibrary();
    const TempDir& Dir() const { return dir_; }
    std::string DatabasePath() const { return dir_.Folder() + "Database.db"; }
    // The library as the browser, the import and the export take it.
    TLibraryLocation Library() const { return TLibraryLocation::AtPath(DatabasePath()); }

private:
    TempDir dir_;
};

}  // namespace orvanta
