#include "database/LibrarySchema.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "common/PathText.h"
#include "common/SystemText.h"
#include "database/SchemaText.h"
#include "database/sqlite3dll.h"

namespace orvanta {

namespace {

// Creates Folder and every missing folder above it, readable by the user
// alone, as the desktop's data folders are made.
void CreateFolders(const std::string& Folder) {
    if (Folder.empty() || ::access(Folder.c_str(), F_OK) == 0) return;
    const std::string parent =
        SplitAtLastSlash(Folder.back() == '/' ? Folder.substr(0, Folder.size() - 1) : Folder).Folder;
    if (parent != Folder) CreateFolders(parent);
    if (::mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw ESqliteException(FileErrorText("Cannot create the folder %s for the library", Folder, errno));
}

// A new, empty file beside Path that no other program uses, with the rights a
// file the user creates gets, or an error.
std::string NewFileBeside(const std::string& Path) {
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".new-%08x", static_cast<unsigned>(random()));
        std::string name = Path + suffix;
        const int handle = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle >= 0) {
            ::close(handle);
            return name;
        }
        if (errno != EEXIST || attempt >= 16)
            throw ESqliteException("Failed to open database " + Quoted(Path) + "\n" +
                                   WithSystemReason("cannot create a file beside it", errno));
    }
}

// Puts the finished file Made at Path unless a file is there already (another
// program was quicker): that file is then the library, and Made goes.
void PlaceUnlessPresent(const std::string& Made, const std::string& Path) {
    if (::renameat2(AT_FDCWD, Made.c_str(), AT_FDCWD, Path.c_str(), RENAME_NOREPLACE) == 0) return;
    int error = errno;
    // File systems that cannot rename without replacing can still link.
    if (error == EINVAL || error == ENOSYS) {
        error = ::link(Made.c_str(), Path.c_str()) == 0 ? 0 : errno;
    }
    ::unlink(Made.c_str());
    if (error != 0 && error != EEXIST)
        throw ESqliteException("Failed to open database " + Quoted(Path) + "\n" +
                               WithSystemReason("cannot put the new library in place", error));
}

}  // namespace

void CreateLibrarySchema(TSqliteDatabase& Database) {
    Database.Execute(kLibrarySchemaSql);
    Database.Execute(kTagTextsSchemaSql);
}

void UseWriteAheadLog(TSqliteDatabase& Database) {
    try {
        Database.RunStatement("PRAGMA journal_mode = WAL");
    } catch (const ESqliteException&) {
        // Another program holds the library while it changes the mode; the
        // library works as it is, in either mode.
    }
}

void EnsureLibraryDatabase(const std::string& Path) {
    if (::access(Path.c_str(), F_OK) == 0 || errno != ENOENT) return;
    CreateFolders(SplitAtLastSlash(Path).Folder);
    // The library is built whole under another name and only then takes its
    // own, so that a program starting meanwhile sees either no library or a
    // complete one, never a file without its tables.
    const std::string made = NewFileBeside(Path);
    try {
        {
            TSqliteDatabase database(made);
            CreateLibrarySchema(database);
            UseWriteAheadLog(database);
        }
        // The connection does not wait for the disk; the file's tables must
        // be on it before the file takes the library's name.
        const int handle = ::open(made.c_str(), O_RDONLY | O_CLOEXEC);
        if (handle >= 0) {
            ::fsync(handle);
            ::close(handle);
        }
    } catch (...) {
        ::unlink(made.c_str());
        throw;
    }
    PlaceUnlessPresent(made, Path);
}

}  // namespace orvanta
