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
# The windows' class is the program's name (its application name): docks match them by it.
for entry in "$prefix"/share/applications/*.desktop; do
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  grep -qx "StartupWMClass=$program" "$entry" || fail "$(basename "$entry") has no StartupWMClass=$program"
done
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

grep -qx "ExecStart=$prefix/bin/Boardfeed --start --stream 1 --interval 30" "$prefix"/share/doc/wallboard/examples/boardfeed.service ||
  fail "boardfeed.service does not start $prefix/bin/Boardfeed --start --stream 1 --interval 30"
grep -qx "Environment=QT_QPA_PLATFORM=offscreen" "$prefix"/share/doc/wallboard/examples/boardfeed.service ||
  fail "boardfeed.service does not run offscreen"
for line in Type=notify WatchdogSec=30 Restart=on-failure; do
  grep -qx "$line" "$prefix"/share/doc/wallboard/examples/boardfeed.service ||
    fail "boardfeed.service does not say $line"
done
# The template: one service per board, the instance name being the board's.
template="$prefix/share/doc/wallboard/examples/boardfeed@.service"
for line in "ExecStart=$prefix/bin/Boardfeed --board %i --start" "Type=notify" "Restart=on-failure" \
  "Environment=QT_QPA_PLATFORM=offscreen"; do
  grep -qx "$line" "$template" || fail "boardfeed@.service lacks the line $line"
done
grep -Eqx "WatchdogSec=[1-9][0-9]*" "$template" || fail "boardfeed@.service has no watchdog"
if command -v systemd-analyze >/dev/null; then
  # Checked as the unit of board lobby, with its program where it was installed.
  mkdir -p "$prefix/units"
  cp "$template" "$prefix/units/boardfeed@lobby.service"
  # A value it cannot parse is only a warning naming the file and line.
  systemd-analyze verify --man=no "$prefix/units/boardfeed@lobby.service" 2>"$prefix/units/verify.err" ||
    fail "boardfeed@.service does not verify: $(cat "$prefix/units/verify.err")"
  ! grep "boardfeed@lobby.service:" "$prefix/units/verify.err" || fail "boardfeed@.service has faults"
fi

# The roster file type, as a desktop sees it before and after the package's files arrive: a
# .ini file of another program keeps its type and its default program, a roster file with its
# header line is a roster and opens in RosterManager, Boardfeed's roster without one stays text.
desktop=$prefix/desktop
mkdir -p "$desktop/home/applications" "$desktop/files"
# The text editor of this desktop, the default program for text.
printf '[Desktop Entry]\nType=Application\nName=Editor\nExec=cat %%f\nMimeType=text/plain;\n' \
  >"$desktop/home/applications/editor.desktop"
printf '[PHP]\r\nengine = On\r\n' >"$desktop/files/php.ini"
printf ';Ini File =c:\\my.ini\r\r\n;spare\r\r\nspare\r\r\n' >"$desktop/files/my.ini"
printf ';One\r\r\na.txt\r\r\n' >"$desktop/files/Wall.ini"
on_desktop() { PATH=$prefix/bin:$PATH XDG_DATA_HOME=$desktop/home XDG_DATA_DIRS=/usr/share "$@"; }
type_of() { on_desktop gio info -a standard::content-type "$1" |
  sed -n 's/^ *standard::content-type: //p'; }
default_for() { on_desktop gio mime "$1" | sed -n '1s/.*: //p'; }
php_type=$(type_of "$desktop/files/php.ini")
update-desktop-database "$desktop/home/applications"
php_default=$(default_for "$php_type")
[ "$php_default" = editor.desktop ] || fail "the desktop's editor is not the default for $php_type: $php_default"
mkdir -p "$desktop/home/mime/packages"
cp "$prefix"/share/mime/packages/wallboard-roster.xml "$desktop/home/mime/packages/"
cp "$prefix"/share/applications/*.desktop "$desktop/home/applications/"
update-mime-database "$desktop/home/mime"
update-desktop-database "$desktop/home/applications"
[ "$(type_of "$desktop/files/php.ini")" = "$php_type" ] ||
  fail "php.ini became $(type_of "$desktop/files/php.ini"), was $php_type"
[ "$(default_for "$php_type")" = "$php_default" ] ||
  fail "the default program of $php_type became $(default_for "$php_type"), was $php_default"
[ "$(type_of "$desktop/files/my.ini")" = text/x-wallboard-roster ] ||
  fail "a roster with its header line is $(type_of "$desktop/files/my.ini")"
[ "$(type_of "$desktop/files/Wall.ini")" = "$php_type" ] ||
  fail "a roster without header line is $(type_of "$desktop/files/Wall.ini")"
[ "$(default_for text/x-wallboard-roster)" = org.wallboard.RosterManager.desktop ] ||
  fail "roster files open with $(default_for text/x-wallboard-roster)"

# A program that ignored --version would open its window: the timeout ends it.
version_line=$(timeout 20 "$prefix/bin/RosterManager" --version) || fail "installed RosterManager --version"
[ "$version_line" = "RosterManager $version" ] || fail "RosterManager --version printed: $version_line"
echo "install tree complete and valid"
