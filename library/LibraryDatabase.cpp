/*
 * Finds the library database beside the running program's executable and creates it from the
 * schema text when it is absent. The database path derives from ProgramFolder, so an override of
 * that folder moves the database as well. The override is one string shared by all threads under a
 * mutex, and an empty string means that none is set.
 */
#include "library/LibraryDatabase.h"

#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <system_error>

#include "library/SchemaText.h"
#include "library/sqlite3dll.h"

namespace {

// Guarded because the export job computes the path on its own thread.
std::mutex gOverrideMutex;
std::string gOverrideFolder;

// An empty folder becomes "/", so an override is never stored as the empty string that means none.
std::string WithTrailingSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string ProgramFolder() {
    {
        std::lock_guard lock(gOverrideMutex);
        if (!gOverrideFolder.empty()) return gOverrideFolder;
    }
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "./";
    return WithTrailingSeparator(exe.parent_path().string());
}

std::string LibraryDatabasePath() { return ProgramFolder() + "Database.db"; }

void CreateLibrarySchema(const std::string& Path) {
    TSqliteDatabase database(Path);
    char* message = nullptr;
    if (sqlite3_exec(database.Handle(), kLibrarySchemaSql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw ESqliteException("Error: " + text + "\r\n\r\n" + kLibrarySchemaSql);
    }
}

void EnsureLibraryDatabase() {
    const std::string path = LibraryDatabasePath();
    std::error_code error;
    // A path that cannot be examined counts as existing, so nothing is created on a doubtful
    // answer.
    if (std::filesystem::exists(path, error) || error) return;
    CreateLibrarySchema(path);
}

TProgramFolderOverride::TProgramFolderOverride(std::string Folder) {
    std::lock_guard lock(gOverrideMutex);
    // Nested overrides must end in reverse order, since each puts back the folder it found.
    FPrevious = gOverrideFolder;
    gOverrideFolder = WithTrailingSeparator(std::move(Folder));
}

TProgramFolderOverride::~TProgramFolderOverride() {
    std::lock_guard lock(gOverrideMutex);
    gOverrideFolder = FPrevious;
}
