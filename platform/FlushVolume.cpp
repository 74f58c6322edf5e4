#include "platform/FlushVolume.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/Exception.h"
#include "common/SystemText.h"

namespace orvanta {

void FlushVolume(int Folder, const std::string& FolderName) {
    if (::syncfs(Folder) != 0)
        throw Exception("Cannot flush " + Quoted(FolderName) + " to its medium: " + std::strerror(errno));
}

}  // namespace orvanta
