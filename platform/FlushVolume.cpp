#include "platform/FlushVolume.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/Exception.h"

void FlushVolume(const std::string& Folder) {
    const int handle = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        throw Exception("Cannot open \"" + Folder + "\" to flush it to its medium: " + std::strerror(errno));
    const int result = ::syncfs(handle);
    const int error = errno;
    ::close(handle);
    if (result != 0)
        throw Exception("Cannot flush \"" + Folder + "\" to its medium: " + std::strerror(error));
}
