#pragma once

#include "FileHelpers.h"
#include "TestEnvironment.h"

#include <string>

namespace rostertest {

// Roster files of these tests live on drive C of the test environment.
inline std::string onDrive(const std::string& name) { return testsupport::TestEnvironment::instance().nativeOnDrive('c', name); }
inline std::string bytesOf(const std::string& name) { return testsupport::readBytes(onDrive(name)); }
inline void putBytes(const std::string& name, const std::string& bytes) { testsupport::writeBytes(onDrive(name), bytes); }

} // namespace rostertest
