#!/usr/bin/env bash
# Installs the Debian packages that building, testing, running and measuring the suite need, and
# only those that are missing: xdg-utils opens the flat file in the desktop's text editor; sqlite3
# and python3 give the benchmarks their yardsticks, and perf or strace counts their system calls;
# the tests start private PostgreSQL and MariaDB servers of their own from the server packages
# (never the system's); clang with its run-time libraries builds the fuzz targets and the suite
# under the address and undefined-behaviour checks; help2man makes the manual pages; lintian,
# shared-mime-info and GLib's gio check the package and its file type; dbus-daemon gives the tests
# a private session bus; libsystemd tells the service manager how the program is, and prometheus's
# promtool checks the health file (installed without its recommendations, and never started). Runs
# apt-get update once before the first install.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-odbc
  libsqlite3-dev unixodbc unixodbc-dev libsqliteodbc
  postgresql odbc-postgresql mariadb-server mariadb-client odbc-mariadb
  libgtest-dev libgmock-dev libbenchmark-dev
  qtkeychain-qt6-dev libsystemd-dev prometheus
  desktop-file-utils appstream dpkg-dev lintian help2man shared-mime-info libglib2.0-bin
  xdg-utils
  dbus-daemon
  sqlite3 python3 linux-perf strace
  clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
