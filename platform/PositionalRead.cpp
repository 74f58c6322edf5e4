/*
 * Repeats pread until Count bytes are in Buffer; an end of file leaves Error at 0, which tells it
 * from a failure.
 */
#include "platform/PositionalRead.h"

#include <unistd.h>

#include <cerrno>

namespace orvanta {

TReadResult ReadFully(int Descriptor, void* Buffer, std::size_t Count, std::int64_t Offset) {
    auto* out = static_cast<char*>(Buffer);
    TReadResult result;
    while (result.Bytes < Count) {
        // After 300 of 1000 bytes, the next call asks for 700 at Offset + 300.
        const ssize_t got = ::pread(Descriptor, out + result.Bytes, Count - result.Bytes,
                                    static_cast<off_t>(Offset) + static_cast<off_t>(result.Bytes));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) result.Error = errno;
        if (got <= 0) break;
        result.Bytes += static_cast<std::size_t>(got);
    }
    return result;
}

}  // namespace orvanta
