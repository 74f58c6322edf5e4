#pragma once
// The removal of the export's own copies that are no longer chosen. Only
// what the plan found as ours (a name of the root folder's own listing whose
// size and modification time are the record's) is removed, by unlinkat on
// the root folder's descriptor, after checking once more, without following
// a link, that the entry is still that regular file. Nothing outside the root
// folder, nothing through a link, no folder.

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "device_export/PlayerRecord.h"

namespace orvanta {

struct TRemovalOutcome {
    int Removed = 0;
    std::uint64_t Bytes = 0;
    bool Stopped = false;
};

// Removes Copies from the folder open as Root, in their order. Before each
// one, Before(copy) (the progress) and then Stop is looked at; a copy that
// changed since it was planned stays. Raises EExportError when the player
// refuses a removal (read-only, an I/O error).
TRemovalOutcome RemoveOwnCopies(int Root, const std::string& RootPath, const std::vector<TRecordedCopy>& Copies,
                                const std::function<void(const TRecordedCopy&)>& Before,
                                const std::function<bool()>& Stop);

// Whether the entry Name of Root is still the copy Copy: a regular file (no
// link followed) of its size and modification time.
bool IsRecordedCopy(int Root, const TRecordedCopy& Copy);

}  // namespace orvanta
