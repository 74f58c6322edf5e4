// Preloaded into a program under test (LD_PRELOAD), this kills the program
// with SIGKILL, as a crash or `kill -9` ends it, right after the Nth call
// that changes a file has returned: N is ORVANTA_KILL_AFTER. Running a
// program with N = 1, 2, 3 ... until it ends by itself stops it once after
// each of its writes, truncations, syncs, renames, links and removals. The
// program's own calls are counted; those inside the C library (its stdio
// buffers) are not.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

long Limit() {
    static const long limit = [] {
        const char* value = std::getenv("ORVANTA_KILL_AFTER");
        return value != nullptr ? std::atol(value) : 0L;
    }();
    return limit;
}

std::atomic<long> changes{0};

void Counted() {
    if (Limit() > 0 && ++changes >= Limit()) ::raise(SIGKILL);
}

template <typename Function>
Function Next(const char* Name) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym gives a function as void*.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, Name));
}

// The real function of that name, called with the arguments, then counted.
#define ORVANTA_COUNTED(Result, Name, Parameters, Arguments)        \
    extern "C" Result Name Parameters {                             \
        static const auto real = Next<Result(*) Parameters>(#Name); \
        const Result result = real Arguments;                       \
        Counted();                                                  \
        return result;                                              \
    }

}  // namespace

ORVANTA_COUNTED(ssize_t, write, (int fd, const void* buffer, size_t count), (fd, buffer, count))
ORVANTA_COUNTED(ssize_t, pwrite, (int fd, const void* buffer, size_t count, off_t offset), (fd, buffer, count, offset))
ORVANTA_COUNTED(ssize_t, pwrite64, (int fd, const void* buffer, size_t count, off64_t offset),
                (fd, buffer, count, offset))
ORVANTA_COUNTED(int, ftruncate, (int fd, off_t length), (fd, length))
ORVANTA_COUNTED(int, ftruncate64, (int fd, off64_t length), (fd, length))
ORVANTA_COUNTED(int, fsync, (int fd), (fd))
ORVANTA_COUNTED(int, fdatasync, (int fd), (fd))
ORVANTA_COUNTED(int, fchmod, (int fd, mode_t mode), (fd, mode))
ORVANTA_COUNTED(int, fchown, (int fd, uid_t owner, gid_t group), (fd, owner, group))
ORVANTA_COUNTED(int, rename, (const char* from, const char* to), (from, to))
ORVANTA_COUNTED(int, renameat, (int from_dir, const char* from, int to_dir, const char* to),
                (from_dir, from, to_dir, to))
ORVANTA_COUNTED(int, renameat2, (int from_dir, const char* from, int to_dir, const char* to, unsigned flags),
                (from_dir, from, to_dir, to, flags))
ORVANTA_COUNTED(int, link, (const char* from, const char* to), (from, to))
ORVANTA_COUNTED(int, linkat, (int from_dir, const char* from, int to_dir, const char* to, int flags),
                (from_dir, from, to_dir, to, flags))
ORVANTA_COUNTED(int, unlink, (const char* path), (path))
ORVANTA_COUNTED(int, unlinkat, (int dir, const char* path, int flags), (dir, path, flags))
