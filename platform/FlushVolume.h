#pragma once
// Writing a file system's data out to its medium, so that a device removed
// right afterwards holds every file whole.

#include <string>

// Waits until everything written to the file system that holds Folder is on
// its medium. Raises Exception when that fails.
void FlushVolume(const std::string& Folder);
