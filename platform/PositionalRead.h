#pragma once
// Reading at a place in a file without moving its position, whole: a read
// that a signal cuts short, or that returns less than asked, is taken up
// again until the count is read, the file ends or a read fails.

#include <cstddef>
#include <cstdint>

namespace orvanta {

struct TReadResult {
    std::size_t Bytes = 0;  // read before the file's end, or before the read that failed
    int Error = 0;          // errno of the read that failed; 0 when none did
};

TReadResult ReadFully(int Descriptor, void* Buffer, std::size_t Count, std::int64_t Offset);

}  // namespace orvanta
