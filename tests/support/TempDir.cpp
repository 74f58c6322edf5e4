/*
 * Gives tests folders of their own and small helpers to fill, read and list them. A TempDir owns
 * its folder from constructor to destructor, and a TempLibrary holds one with a database created
 * inside. The file helpers keep no state and throw when a file cannot be opened.
 */
#include "support/TempDir.h"

#include "database/LibrarySchema.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace orvanta {

TempDir::TempDir() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    // create_directory returns true only if this call made the folder, so a name already taken
    // leads to another random one, up to 100 times.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("orvanta-test-" + std::to_string(random()));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code error;
    // Read-only leftovers of a test must not keep the folder alive.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
    // The iterator enters a folder on increment, after the body has given the owner access to it.
    // A failed change goes to its own error code, so it does not end the walk.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
    }
    std::filesystem::remove_all(path_, error);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// dir_ is constructed before this body runs, so the folder already exists.
TempLibrary::TempLibrary() { EnsureLibraryDatabase(DatabasePath()); }

// Subfolders are listed by name but not entered.
std::set<std::string> EntryNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::map<std::string, std::string> FileContents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

long long BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    // The line "rchar: 5000" is read as the key "rchar:", colon included, and the value 5000. The
    // result is -1 if no such line can be read.
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

}  // namespace orvanta
