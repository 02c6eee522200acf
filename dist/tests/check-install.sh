#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks it as a desktop would see it: every file in
# its place, the menu entries and metainfo valid, icons of the size their folder names, the
# service unit pointing at the installed program, and the programs starting from there.
set -euo pipefail
build_dir=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

while read -r file; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done <"$here/expected-files.txt"
for program in Boardfeed RosterManager boardfeed-sample-data; do
  [ -x "$prefix/bin/$program" ] || fail "not executable: bin/$program"
done

desktop-file-validate "$prefix"/share/applications/*.desktop \
  "$prefix"/share/doc/wallboard/examples/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
# The tree as a whole: each metainfo's launchable desktop entry and its icon are found.
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"
grep -q "<release version=\"$version\"" "$prefix"/share/metainfo/org.wallboard.Boardfeed.metainfo.xml ||
  fail "metainfo does not name release $version"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3*256+$4, $7*256+$8 }'; }
for png in "$prefix"/share/icons/hicolor/*x*/apps/*.png; do
  folder=$(basename "$(dirname "$(dirname "$png")")")
  [ "$(png_size "$png")" = "$folder" ] || fail "$png is $(png_size "$png"), not $folder"
done

grep -qx "ExecStart=$prefix/bin/Boardfeed --start" "$prefix"/share/doc/wallboard/examples/boardfeed.service ||
  fail "boardfeed.service does not start $prefix/bin/Boardfeed --start"
grep -qx "Environment=QT_QPA_PLATFORM=offscreen" "$prefix"/share/doc/wallboard/examples/boardfeed.service ||
  fail "boardfeed.service does not run offscreen"

# A program that ignored --version would open its window: the timeout ends it.
version_line=$(timeout 20 "$prefix/bin/RosterManager" --version) || fail "installed RosterManager --version"
[ "$version_line" = "RosterManager $version" ] || fail "RosterManager --version printed: $version_line"
echo "install tree complete and valid"
