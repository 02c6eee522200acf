#pragma once

#include "FileHelpers.h"
#include "TestEnvironment.h"

#include <string>

namespace rostertest {

using testsupport::bytesOf;
using testsupport::onDrive;
using testsupport::putBytes;

} // namespace rostertest
