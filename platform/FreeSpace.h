#pragma once
// How much a folder's file system can still take.

#include <cstdint>
#include <string>

namespace orvanta {

struct TFreeSpace {
    // Bytes that new files may still use (the space reserved for the system
    // administrator is not counted).
    std::uint64_t FreeBytes = 0;
    // The unit in which the file system hands out space: every file takes a
    // whole number of these.
    std::uint64_t AllocationUnit = 1;
    // The size of the whole volume.
    std::uint64_t TotalBytes = 0;
};

// The free space of the file system that holds Folder. Raises Exception when
// Folder cannot be examined.
TFreeSpace GetFreeSpace(const std::string& Folder);

// Size rounded up to a whole number of Unit.
std::uint64_t AllocatedSize(std::uint64_t Size, std::uint64_t Unit);

}  // namespace orvanta
