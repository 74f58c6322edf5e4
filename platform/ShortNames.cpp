#include "platform/ShortNames.h"

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "common/Exception.h"
#include "common/Latin1Case.h"
#include "common/SystemText.h"
#include "platform/VolumeKind.h"

namespace orvanta {

std::string FoldedFileName(const std::string& Name) { return FoldLatin1Case(Name); }

namespace {

bool HasNonAscii(const std::string& Name) {
    for (const char c : Name)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// What makes a kept name wrong: a name deleted or renamed away, and the end
// of the watch (the folder itself gone or unmounted, too many events queued).
constexpr std::uint32_t kWatchedEvents = IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

TShortNames::TShortNames(std::string Folder) : FFolder(std::move(Folder)) {
    if (FFolder.empty()) FFolder = ".";
}

void TShortNames::Open() {
    if (!IsFatVolume(FFolder)) {
        FKind = TKind::NoShortNames;
        return;
    }
    // The watch comes first, so that no deletion between it and the first
    // read goes unseen. Without one, every question reads the folder afresh.
    FWatch = TFileDescriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (FWatch.IsOpen() && ::inotify_add_watch(FWatch.Handle(), FFolder.c_str(), kWatchedEvents) < 0) FWatch.Close();
    FDirectory = TFileDescriptor(::open(FFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!FDirectory.IsOpen()) throw Exception(FileErrorText("Cannot read the folder %s", FFolder, errno));
    FKind = TKind::Fat;
}

std::string TShortNames::ShortName(const std::string& Name) {
    if (FKind == TKind::Unknown) Open();
    if (FKind == TKind::NoShortNames) return Name;
    CatchUp();
    return KeptOrReadShortName(Name);
}

std::vector<std::string> TShortNames::ShortNames(const std::vector<std::string>& Names) {
    if (FKind == TKind::Unknown) Open();
    if (FKind == TKind::NoShortNames) return Names;
    CatchUp();
    std::vector<std::string> short_names;
    short_names.reserve(Names.size());
    for (const auto& name : Names) short_names.push_back(KeptOrReadShortName(name));
    return short_names;
}

void TShortNames::CatchUp() {
    ForgetRemovedNames();
    if (!FWatch.IsOpen()) ForgetAll();
}

std::string TShortNames::KeptOrReadShortName(const std::string& Name) {
    // A kept entry of this very name; else whatever the folder holds after
    // the last entry read; else the whole folder read anew.
    if (const auto* found = Find(Name, true)) return *found;
    const bool read_all = FLastEntry < 0;
    ReadOn();
    if (const auto* found = Find(Name, false)) return *found;
    if (!read_all) {
        ForgetAll();
        ReadOn();
        if (const auto* found = Find(Name, false)) return *found;
    }
    throw Exception("The folder " + Quoted(FFolder) + " holds no file " + Quoted(Name) + " to take the short name of");
}

std::optional<std::string> TShortNames::LongName(const std::string& ShortName) {
    if (FKind == TKind::Unknown) Open();
    if (FKind == TKind::NoShortNames) return ShortName;
    ForgetAll();
    ReadOn();
    const auto it = FLongByFoldedShort.find(FoldedFileName(ShortName));
    if (it == FLongByFoldedShort.end()) return std::nullopt;
    return it->second;
}

void TShortNames::ForgetRemovedNames() {
    if (!FWatch.IsOpen()) return;
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t got = ::read(FWatch.Handle(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // EAGAIN: nothing more has happened
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED)) {
                // No more reports: from now on each question reads afresh.
                FWatch.Close();
                return;
            }
            if (event->mask & IN_Q_OVERFLOW)
                ForgetAll();
            else if (event->len > 0)
                Forget(event->name);
        }
    }
}

void TShortNames::Forget(const std::string& Name) {
    // The name the file was deleted by: its long name, its short name, or
    // either in another case.
    std::vector<std::string> entries;
    if (FShortByLong.count(Name)) entries.push_back(Name);
    const std::string folded = FoldedFileName(Name);
    if (const auto it = FLongByFoldedLong.find(folded); it != FLongByFoldedLong.end()) entries.push_back(it->second);
    if (const auto it = FLongByFoldedShort.find(folded); it != FLongByFoldedShort.end()) entries.push_back(it->second);
    if (entries.empty()) {
        // Under another character set the kernel folds other letters past
        // ASCII: a name of those that matches none kept may still be one.
        if (HasNonAscii(Name)) ForgetAll();
        return;
    }
    for (const auto& long_name : entries) {
        const auto entry = FShortByLong.find(long_name);
        if (entry == FShortByLong.end()) continue;
        if (const auto it = FLongByFoldedLong.find(FoldedFileName(long_name));
            it != FLongByFoldedLong.end() && it->second == long_name)
            FLongByFoldedLong.erase(it);
        if (const auto it = FLongByFoldedShort.find(FoldedFileName(entry->second));
            it != FLongByFoldedShort.end() && it->second == long_name)
            FLongByFoldedShort.erase(it);
        FShortByLong.erase(entry);
    }
}

void TShortNames::ForgetAll() {
    FShortByLong.clear();
    FLongByFoldedLong.clear();
    FLongByFoldedShort.clear();
    FLastEntry = -1;
}

void TShortNames::ReadOn() {
    // Reading again from an entry already read (the last one, or one a few
    // entries before it) finds the entries after it and every entry made
    // after them since; an entry read twice is only kept again.
    if (::lseek(FDirectory.Handle(), FLastEntry < 0 ? 0 : static_cast<off_t>(FLastEntry), SEEK_SET) < 0)
        throw Exception(FileErrorText("Cannot read the short names of the folder %s", FFolder, errno));
    // Where an entry starts costs a call of its own: it is noted for every
    // few entries only, which halves the calls of a long read.
    constexpr int kEntriesPerMark = 32;
    for (int entry = 0;; ++entry) {
        const off_t position = entry % kEntriesPerMark == 0 ? ::lseek(FDirectory.Handle(), 0, SEEK_CUR) : -1;
        // The kernel returns an entry's short name in the first record and its
        // long name, if it has one, in the second.
        __fat_dirent entries[2] = {};
        const int result = ::ioctl(FDirectory.Handle(), VFAT_IOCTL_READDIR_BOTH, entries);
        if (result < 0) throw Exception(FileErrorText("Cannot read the short names of the folder %s", FFolder, errno));
        if (result == 0) break;  // the end of the folder
        const std::string short_name(entries[0].d_name, entries[0].d_reclen);
        Add(short_name, entries[1].d_reclen > 0 ? std::string(entries[1].d_name, entries[1].d_reclen) : short_name);
        if (position >= 0) FLastEntry = position;
    }
}

void TShortNames::Add(const std::string& ShortName, const std::string& LongName) {
    FShortByLong[LongName] = ShortName;
    FLongByFoldedLong.emplace(FoldedFileName(LongName), LongName);
    FLongByFoldedShort.emplace(FoldedFileName(ShortName), LongName);
}

const std::string* TShortNames::Find(const std::string& Name, bool ExactOnly) const {
    if (const auto it = FShortByLong.find(Name); it != FShortByLong.end()) return &it->second;
    if (ExactOnly) return nullptr;
    const std::string folded = FoldedFileName(Name);
    for (const auto* by_folded : {&FLongByFoldedLong, &FLongByFoldedShort}) {
        const auto it = by_folded->find(folded);
        if (it == by_folded->end()) continue;
        if (const auto entry = FShortByLong.find(it->second); entry != FShortByLong.end()) return &entry->second;
    }
    return nullptr;
}

}  // namespace orvanta
