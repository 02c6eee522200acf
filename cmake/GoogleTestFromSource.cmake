# GoogleTest for a cross build: Debian's libgtest-dev holds libraries for the build machine
# only, so the target's are built from Debian's sources (package googletest), which define
# the names find_package(GTest) gives (GTest::gtest).
set(WALLBOARD_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for a cross build")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${WALLBOARD_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
