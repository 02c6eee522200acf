#!/usr/bin/env bash
# Builds the Debian package from the build folder into a temporary folder and checks its control
# fields and its file list against the install tree's, and has lintian check it. Exit 77
# (skipped) without Debian's package tools.
set -euo pipefail
build_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || { echo "no $tool: package not checked"; exit 77; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build_dir/CPackConfig.cmake" -B "$out" >/dev/null
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
deb=${debs[0]}

# Package names only: version constraints and alternatives dropped.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/[(|].*//; s/ //g')
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6keychain1 libodbc2 \
  libqt6sql6-sqlite libqt6sql6-odbc qt6-qpa-plugins xdg-utils; do
  grep -qx "$needed" <<<"$depends" || fail "Depends lacks $needed: $(dpkg-deb -f "$deb" Depends)"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = "libsqliteodbc, qt6-gtk-platformtheme" ] ||
  fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"

listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub("^\\./usr/", "", $6); print $6 }' | sort)
expected=$(sort "$here/expected-files.txt")
[ "$listed" = "$expected" ] || fail "package files differ from the install tree:
$(diff <(echo "$expected") <(echo "$listed") || true)"
grep -qx "ExecStart=/usr/bin/Boardfeed --start --stream 1 --interval 30" <(dpkg-deb --fsys-tarfile "$deb" |
  tar -xO ./usr/share/doc/wallboard/examples/boardfeed.service) || fail "service unit in the package"
grep -qx "ExecStart=/usr/bin/Boardfeed --board %i --start" <(dpkg-deb --fsys-tarfile "$deb" |
  tar -xO ./usr/share/doc/wallboard/examples/boardfeed@.service) || fail "template service unit in the package"

# Debian's own package checker: no error and no warning.
lintian_tags=$(lintian --tag-display-limit 0 "$deb" 2>&1 |
  grep -E '^[EW]: ' || true)
[ -z "$lintian_tags" ] || fail "lintian:
$lintian_tags"
# The manual pages say what --help says: the files a user looks for are named.
manual=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man1/Boardfeed.1.gz | gzip -dc)
for named in Boardfeed.conf boardfeed.log WALLBOARD_DRIVES; do
  grep -q "$named" <<<"$manual" || fail "the manual page of Boardfeed does not name $named"
done
echo "package $(basename "$deb") complete"
