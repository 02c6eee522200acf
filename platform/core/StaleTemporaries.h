#pragma once

#include <string>

namespace platform {

// A file being written lives beside its target as "<target>.~<process>.<n>" until it replaces
// the target. The process number in the name tells whose it is, so that the files of a process
// that ended while writing can be told from those of a process still at work.
std::string temporaryNameFor(const std::string& nativeTarget);

// Removes the temporary files in the folder whose processes no longer run.
void removeStaleTemporaries(const std::string& nativeFolder);

} // namespace platform
