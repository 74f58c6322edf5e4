/*
 * Does the export's file work relative to two open descriptors, the destination's and its
 * temporary folder's. FTemporaries ties the methods together: CreateTemporary and Adopt enter a
 * name, the two renames and Discard take it out, and the destructor unlinks what remains. The
 * temporary folder is opened on first need by CreateTemporary or TemporaryFolder, so one of them
 * must come before a rename. The writing constructor locks the destination before it clears
 * leftovers; the examining one does neither.
 */
#include "device_export/DestinationFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "common/SystemText.h"
#include "convert/ConverterPool.h"
#include "device_export/CreateDB.h"
#include "platform/FlushVolume.h"

namespace orvanta {

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";

// "<digits>.tmp": the names this export gives its temporary files.
bool IsTemporaryName(std::string_view Name) {
    // The size test asks for at least one digit: "12.tmp" passes, ".tmp" alone does not.
    if (Name.size() <= kTemporarySuffix.size() || !Name.ends_with(kTemporarySuffix)) return false;
    for (const char c : Name.substr(0, Name.size() - kTemporarySuffix.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

// The names of a folder's entries, read through a descriptor of its own so
// that Folder's stays where it is.
std::vector<std::pair<std::string, unsigned char>> TypedEntryNames(int Folder, const std::string& Path) {
    const int handle = ::openat(Folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = handle < 0 ? nullptr : ::fdopendir(handle);
    if (listing == nullptr) {
        const int error = errno;
        // fdopendir takes the descriptor over only when it succeeds, and closedir then closes it.
        // After a failure it must be closed here, with errno saved first because close may change
        // it.
        if (handle >= 0) ::close(handle);
        throw EExportError(FileErrorText("Cannot read the folder %s", Path, error));
    }
    std::vector<std::pair<std::string, unsigned char>> names;
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // is cleared before the loop and read before closedir can change it.
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name, entry->d_type);
    const int error = errno;
    ::closedir(listing);
    if (error != 0) throw EExportError(FileErrorText("Cannot read the folder %s", Path, error));
    return names;
}

std::vector<std::string> EntryNames(int Folder, const std::string& Path) {
    std::vector<std::string> names;
    for (auto& [name, type] : TypedEntryNames(Folder, Path)) names.push_back(std::move(name));
    return names;
}

}  // namespace

TDestinationFolder::TDestinationFolder(std::string Path) : FPath(std::move(Path)) {
    // The lock taken below belongs to this open descriptor, so it holds for as long as FFolder
    // stays open.
    FFolder = TFileDescriptor(::open(FPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int error = FFolder.IsOpen() ? 0 : errno;
    // Opening a folder for reading succeeds even on a read-only medium, so the right to make
    // entries is asked for separately, for the effective user.
    if (error == 0 && ::faccessat(FFolder.Handle(), ".", W_OK | X_OK, AT_EACCESS) != 0) error = errno;
    if (error != 0) throw EExportError(FileErrorText("The destination %s cannot be written", FPath, error) + ".");
    // A file system without locks has no other export to keep out either.
    if (::flock(FFolder.Handle(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        throw EExportError("Another export is writing into " + Quoted(FPath) +
                           ": wait until it has ended before starting this one.");
    // Only after the lock: otherwise this could delete the temporary files of an export still
    // running.
    RemoveLeftovers();
}

TDestinationFolder::TDestinationFolder(std::string Path, TExamineOnly) : FPath(std::move(Path)) {
    FFolder = TFileDescriptor(::open(FPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!FFolder.IsOpen()) throw EExportError(FileErrorText("Cannot open the destination %s", FPath, errno));
}

TDestinationFolder::~TDestinationFolder() {
    // The files go first, since the folder can be removed only when empty.
    for (const auto& name : FTemporaries) ::unlinkat(FTemporaryFolder.Handle(), name.c_str(), 0);
    FTemporaries.clear();
    RemoveTemporaryFolder();
}

void TDestinationFolder::RemoveLeftovers() {
    const std::string folder_path = PathOf(kTemporaryFolderName);
    TFileDescriptor folder(
        ::openat(FFolder.Handle(), kTemporaryFolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // No such folder, or something else of that name: nothing of ours to
    // remove (a link there is replaced once the folder is needed).
    if (!folder.IsOpen()) return;
    for (const auto& name : EntryNames(folder.Handle(), folder_path)) {
        if (!IsTemporaryName(name) && !IsConvertingFileName(name)) continue;
        if (::unlinkat(folder.Handle(), name.c_str(), 0) != 0 && errno != ENOENT)
            throw EExportError(
                FileErrorText("Cannot remove %s, left by an earlier export", folder_path + "/" + name, errno));
    }
    // Whatever else someone put there stays, and the folder with it.
    ::unlinkat(FFolder.Handle(), kTemporaryFolderName, AT_REMOVEDIR);
}

void TDestinationFolder::OpenTemporaryFolder() {
    const std::string folder_path = PathOf(kTemporaryFolderName);
    // The first pass may do no more than clear away a link of that name; the second then makes the
    // folder. A folder that already exists is opened as it is.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (::mkdirat(FFolder.Handle(), kTemporaryFolderName, 0777) != 0 && errno != EEXIST) break;
        FTemporaryFolder = TFileDescriptor(
            ::openat(FFolder.Handle(), kTemporaryFolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (FTemporaryFolder.IsOpen()) return;
        // A link of the folder's name is replaced by the folder itself.
        struct stat status {};
        if (::fstatat(FFolder.Handle(), kTemporaryFolderName, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISLNK(status.st_mode) || ::unlinkat(FFolder.Handle(), kTemporaryFolderName, 0) != 0)
            break;
    }
    throw EExportError(FileErrorText("Cannot make the export's temporary folder %s", folder_path, errno));
}

void TDestinationFolder::RemoveTemporaryFolder() noexcept {
    if (!FTemporaryFolder.IsOpen()) return;
    // AT_REMOVEDIR fails on a folder that still holds something, and that failure is ignored: a
    // file kept there by PutInTemporaryFolder keeps the folder too.
    FTemporaryFolder.Close();
    ::unlinkat(FFolder.Handle(), kTemporaryFolderName, AT_REMOVEDIR);
}

TDestinationFolder::TTemporary TDestinationFolder::CreateTemporary(const std::string& Purpose) {
    if (!FTemporaryFolder.IsOpen()) OpenTemporaryFolder();
    for (;;) {
        // The number advances before the file is tried, so a name already taken leads to the next
        // one: with "1.tmp" there, the second try is "2.tmp".
        std::string name = std::to_string(FNextTemporary++) + std::string(kTemporarySuffix);
        TFileDescriptor file(::openat(FTemporaryFolder.Handle(), name.c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file.IsOpen() && errno == EEXIST) continue;
        if (!file.IsOpen()) throw EExportError(FileErrorText("Cannot create %s", Purpose, errno));
        FTemporaries.insert(name);
        return {std::move(name), std::move(file)};
    }
}

// Nothing is flushed here: the data must already be on the medium, by Flush, if a power cut is not
// to leave a renamed file without it.
void TDestinationFolder::PutInPlace(const std::string& Temporary, const std::string& Name) {
    if (::renameat(FTemporaryFolder.Handle(), Temporary.c_str(), FFolder.Handle(), Name.c_str()) != 0)
        throw EExportError(FileErrorText("Cannot put the new %s in place", PathOf(Name), errno));
    // Forgotten only after the rename has worked; after a failure the destructor still removes the
    // file.
    FTemporaries.erase(Temporary);
}

void TDestinationFolder::PutInTemporaryFolder(const std::string& Temporary, const std::string& Name) {
    if (::renameat(FTemporaryFolder.Handle(), Temporary.c_str(), FTemporaryFolder.Handle(), Name.c_str()) != 0)
        throw EExportError(
            FileErrorText("Cannot put the new %s in place", PathOf(kTemporaryFolderName) + "/" + Name, errno));
    // Name itself is not entered in FTemporaries, so the destructor leaves the renamed file alone.
    FTemporaries.erase(Temporary);
}

int TDestinationFolder::TemporaryFolder() {
    if (!FTemporaryFolder.IsOpen()) OpenTemporaryFolder();
    return FTemporaryFolder.Handle();
}

// Temporary is a bare name within the temporary folder. From here on the renames, Discard and the
// destructor treat it like a file from CreateTemporary.
void TDestinationFolder::Adopt(const std::string& Temporary) { FTemporaries.insert(Temporary); }

void TDestinationFolder::Discard(const std::string& Temporary) noexcept {
    // A name already put in place or discarded is no longer in the set, so a second call does
    // nothing.
    if (FTemporaries.erase(Temporary) == 0) return;
    ::unlinkat(FTemporaryFolder.Handle(), Temporary.c_str(), 0);
}

std::vector<std::string> TDestinationFolder::Names() const { return EntryNames(FFolder.Handle(), FPath); }

std::vector<std::pair<std::string, unsigned char>> TDestinationFolder::TypedNames() const {
    return TypedEntryNames(FFolder.Handle(), FPath);
}

bool TDestinationFolder::Status(const std::string& Name, struct stat& Status) const {
    return ::fstatat(FFolder.Handle(), Name.c_str(), &Status, AT_SYMLINK_NOFOLLOW) == 0;
}

void TDestinationFolder::Flush() {
    try {
        FlushVolume(FFolder.Handle(), FPath);
    } catch (const Exception& error) {
        // Raised again as EExportError with the same message, so that callers meet the export's
        // own error type.
        throw EExportError(error.Message());
    }
}

}  // namespace orvanta
