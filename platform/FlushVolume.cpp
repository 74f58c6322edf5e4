#include "platform/FlushVolume.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/Exception.h"
#include "platform/FileDescriptor.h"

void FlushVolume(const std::string& Folder) {
    TFileDescriptor folder(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen())
        throw Exception("Cannot open \"" + Folder + "\" to flush it to its medium: " + std::strerror(errno));
    const int result = ::syncfs(folder.Handle());
    const int error = errno;
    if (result != 0) throw Exception("Cannot flush \"" + Folder + "\" to its medium: " + std::strerror(error));
}
