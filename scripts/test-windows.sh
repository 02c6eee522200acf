#!/usr/bin/env bash
# Builds the libraries that need only the C++ standard library, and their tests, for 64-bit
# Windows with mingw-w64, and runs the tests under Wine. Installs the cross compiler, Wine and
# the GoogleTest sources where missing. Wine keeps its prefix inside the build folder, so the
# user's own ~/.wine is never touched.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-windows}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

packages=(cmake make g++-mingw-w64-x86-64-posix wine64 wine googletest)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWALLBOARD_CORE_ONLY=ON -DWALLBOARD_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$build_dir" -j "$jobs" -- --no-print-directory

export WINEPREFIX="$PWD/$build_dir/wine"
export WINEDEBUG=-all
# No prompts for the .NET and HTML engines while the prefix is made: the tests need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $WINEPREFIX"
  wine wineboot --init >/dev/null 2>&1
  wineserver --wait
fi
# Drive letters are real under Wine: the tests' files lie in the root of the prefix's drive C.
# What an earlier run left there goes, so that every run starts as the first.
find "$WINEPREFIX/drive_c" -mindepth 1 -maxdepth 1 ! -name windows ! -name users ! -name 'Program*' \
  -exec rm -rf {} +
ctest --test-dir "$build_dir" --output-on-failure
