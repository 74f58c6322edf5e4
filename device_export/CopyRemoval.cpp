/*
 * Deletes copies one after another, each looked at afresh just before its unlinkat. An entry that
 * is gone or no longer matches its record is passed over without an error or a count. Another
 * failure of the removal ends the run with an exception, the earlier removals already done.
 */
#include "device_export/CopyRemoval.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/SystemText.h"
#include "device_export/CreateDB.h"

namespace orvanta {

bool IsRecordedCopy(int Root, const TRecordedCopy& Copy) {
    if (!IsPlainFileName(Copy.Name)) return false;
    struct stat status {};
    if (::fstatat(Root, Copy.Name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
    return S_ISREG(status.st_mode) && static_cast<std::uint64_t>(status.st_size) == Copy.Size &&
           SameModificationTime(Copy.ModificationTime, status.st_mtim.tv_sec);
}

TRemovalOutcome RemoveOwnCopies(int Root, const std::string& RootPath, const std::vector<TRecordedCopy>& Copies,
                                const std::function<void(const TRecordedCopy&)>& Before,
                                const std::function<bool()>& Stop) {
    TRemovalOutcome outcome;
    for (const auto& copy : Copies) {
        if (Before) Before(copy);
        // Before has already reported this copy, yet it stays when the run stops here.
        if (Stop && Stop()) {
            outcome.Stopped = true;
            break;
        }
        if (!IsRecordedCopy(Root, copy)) continue;
        if (::unlinkat(Root, copy.Name.c_str(), 0) != 0) {
            // Gone since the check above, so there is nothing left to remove.
            if (errno == ENOENT) continue;
            throw EExportError(FileErrorText("Cannot remove %s from the player", RootPath + copy.Name, errno));
        }
        ++outcome.Removed;
        outcome.Bytes += copy.Size;
    }
    return outcome;
}

}  // namespace orvanta
