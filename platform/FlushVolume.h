#pragma once
// Writing a file system's data out to its medium, so that a device removed
// right afterwards holds every file whole.

#include <string>

namespace orvanta {

// Waits until everything written to the file system that holds the open
// folder Folder (named FolderName in messages) is on its medium. Raises
// Exception when that fails.
void FlushVolume(int Folder, const std::string& FolderName);

}  // namespace orvanta
