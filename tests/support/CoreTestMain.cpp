// The main of the test binaries of the libraries without Qt: a fresh test environment.
#include "TestEnvironment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testsupport::TestEnvironment::instance().prepare();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
