/*
 * Relies on Linux's syncfs, which takes any open descriptor on a file system and flushes all of
 * it.
 */
#include "platform/FlushVolume.h"

#include <unistd.h>

#include <cerrno>

#include "common/Exception.h"
#include "common/SystemText.h"

namespace orvanta {

void FlushVolume(int Folder, const std::string& FolderName) {
    if (::syncfs(Folder) != 0) throw Exception(FileErrorText("Cannot flush %s to its medium", FolderName, errno));
}

}  // namespace orvanta
