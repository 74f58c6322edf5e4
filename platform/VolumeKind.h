#pragma once
// What kind of file system a path lies on, where the export needs to know:
// FAT keeps short (8.3) names beside the long ones.

#include <string>

namespace orvanta {

// Whether Path lies on a FAT volume. Raises Exception when Path cannot be
// examined.
bool IsFatVolume(const std::string& Path);

}  // namespace orvanta
