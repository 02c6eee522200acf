#pragma once

#include <string>

namespace platformtest {

// Makes the next close of the file open at `path` fail as a close on a network disk can: the
// file is closed and the system reports an I/O error. This test binary's own close stands in
// front of the system's (FailingClose.cpp) and passes every other close on unchanged.
void failNextCloseOf(const std::string& path);

} // namespace platformtest
