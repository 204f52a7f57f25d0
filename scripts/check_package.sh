#!/usr/bin/env bash
# Builds the two .debs of a build directory (the game and the highscore site),
# checks them with lintian and installs them into a scratch root with dpkg --root:
# their dependencies must resolve on this machine, the game's menu entry and
# metadata validate, the installed game must find its data and keep its highscores
# in a fresh home folder, the site's unit must verify and the installed site answer.
#
#   scripts/check_package.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
cmake --build "$build" --target deb >/dev/null
version=$(sed -n "s/^CMAKE_PROJECT_VERSION:STATIC=//p" "$build/CMakeCache.txt")
game_deb=$build/knoddel_${version}_amd64.deb
site_deb=$build/knoddel-site_${version}_amd64.deb
for deb in "$game_deb" "$site_deb"; do
  [ -f "$deb" ] || { echo "check_package: $deb was not made" >&2; exit 1; }
  echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"
done

scratch=$(mktemp -d)
site_pid=
lintian_pid=
trap 'for pid in $site_pid $lintian_pid; do kill "$pid" 2>/dev/null; done; rm -rf "$scratch"' EXIT
fail() {
  echo "check_package: $*" >&2
  exit 1
}

# Errors and warnings fail; what lintian only mentions (I:) is said at the end. It
# keeps one core busy for a few seconds, so it runs beside everything else here.
lintian --fail-on error,warning --display-info "$game_deb" "$site_deb" >"$scratch/lintian.log" 2>&1 &
lintian_pid=$!

# The dependencies dpkg-shlibdeps found are all to be had (apt only simulates).
apt-get install -s "./$game_deb" "./$site_deb" >"$scratch/apt.log" 2>&1 ||
  { cat "$scratch/apt.log"; fail "apt cannot install the packages"; }

root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The scratch root holds no libraries, so dpkg is told not to look for them there.
dpkg --root="$root" --force-depends --log=/dev/null -i "$game_deb" "$site_deb" >"$scratch/dpkg.log" 2>&1 ||
  { cat "$scratch/dpkg.log"; fail "dpkg cannot install the packages"; }

# lintian neither compares a binary package's changelog with its version nor reads
# its copyright file as the machine-readable format it says it is.
for package in knoddel knoddel-site; do
  logged=$(zcat "$root/usr/share/doc/$package/changelog.gz" | dpkg-parsechangelog -l - -S Version)
  [ "$logged" = "$version" ] || fail "$package $version: the changelog's last entry is $logged"
  "$(dirname "$0")/check_copyright.py" "$root/usr/share/doc/$package/copyright" || fail "$package: the copyright file is not in order"
  # Free to pass on: the code and what it makes are under the GPL, version 3 or later.
  sed -n '/^Files: \*$/,/^$/p' "$root/usr/share/doc/$package/copyright" | grep -qx "License: GPL-3.0-or-later" ||
    fail "$package: the copyright file does not put the whole work under GPL-3.0-or-later"
done
cmp -s "$(dirname "$0")/../COPYING" /usr/share/common-licenses/GPL-3 || fail "COPYING is not the text of the GPL, version 3"
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$root/usr/share/metainfo/org.example.knoddel.metainfo.xml" ||
  fail "the metadata does not name the game's licence"

# The game.
desktop-file-validate "$root/usr/share/applications/org.example.knoddel.desktop" ||
  fail "the desktop entry does not validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.knoddel.metainfo.xml" >/dev/null ||
  fail "the metadata does not validate"
grep -qx "Exec=/usr/games/knoddel" "$root/usr/share/applications/org.example.knoddel.desktop" ||
  fail "the menu entry does not name /usr/games/knoddel"

program=$root/usr/games/knoddel
"$program" --version | grep -q "^knoddel " || fail "--version"
home=$scratch/home
mkdir -p "$home"
echo "100 press Escape" >"$scratch/keys"
(cd "$scratch" && env -u XDG_DATA_HOME HOME="$home" "$program" --headless --run-ms 3000 --input keys --dump dump.json) ||
  fail "the installed program did not run"
grep -q "\"highscoreFile\": \"$home/.local/share/knoddel/his.dat\"" "$scratch/dump.json" ||
  fail "the highscores are not kept in the home folder: $(grep highscoreFile "$scratch/dump.json")"
grep -q '"messages": \[\]' "$scratch/dump.json" || fail "the installed program reported trouble (no data found?)"
grep -q '"screenState": 6' "$scratch/dump.json" || fail "the installed program did not reach the menu"
echo "the game installs into a scratch root and runs from there"

# The site: its unit, verified with the program it names taken from the scratch root.
unit=$root/usr/lib/systemd/system/knoddel-site.service
grep -q "^ExecStart=/usr/sbin/knoddel-site " "$unit" || fail "the unit does not start /usr/sbin/knoddel-site"
sed "s|^ExecStart=/usr/|ExecStart=$root/usr/|" "$unit" >"$scratch/knoddel-site.service"
verified=$(systemd-analyze verify --man=no "$scratch/knoddel-site.service" 2>&1) && [ -z "$verified" ] ||
  fail "the unit does not verify: $verified"
[ ! -e "$root/etc/systemd/system/multi-user.target.wants/knoddel-site.service" ] ||
  fail "installing the site enabled its unit"

# The installed site on a free port: it answers the list and stops cleanly on SIGTERM.
: >"$scratch/site.log"  # made here: the background job opens it only when it gets to run
"$root/usr/sbin/knoddel-site" --db "$scratch/scores.db" --listen 127.0.0.1:0 >"$scratch/site.log" 2>&1 &
site_pid=$!
port=
for _ in $(seq 50); do
  port=$(sed -n 's|^knoddel-site: listening on http://127.0.0.1:\([0-9]*\) .*|\1|p' "$scratch/site.log")
  [ -n "$port" ] || ! kill -0 "$site_pid" 2>/dev/null || { sleep 0.1; continue; }
  break
done
[ -n "$port" ] || fail "the installed site did not start: $(cat "$scratch/site.log")"
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'GET / HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n' >&3
reply=$(cat <&3)
exec 3<&-
grep -q $'^HTTP/1.1 200 OK\r$' <<<"$reply" && grep -q "<h1>Die besten 100</h1>" <<<"$reply" ||
  fail "the installed site did not show its list: $(head -1 <<<"$reply")"
kill -TERM "$site_pid"
wait "$site_pid" || fail "the installed site did not stop cleanly ($?)"
site_pid=
echo "the site installs into a scratch root and answers from there"

wait "$lintian_pid" || { lintian_pid=; cat "$scratch/lintian.log"; fail "lintian finds errors or warnings"; }
lintian_pid=
grep '^[A-Z]: ' "$scratch/lintian.log" || true
echo "lintian finds no errors or warnings"
