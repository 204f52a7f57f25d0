#!/usr/bin/env bash
# Builds the .deb of a build directory and installs it into a scratch root with
# dpkg --root: its dependencies must resolve on this machine, its menu entry and
# metadata validate, and the installed program must find its data and keep its
# highscores in a fresh home folder.
#
#   scripts/check_package.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
cmake --build "$build" --target deb >/dev/null
deb=$(ls -t "$build"/knoddel_*_amd64.deb | head -1)
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "check_package: $*" >&2
  exit 1
}

# The dependencies dpkg-shlibdeps found are all to be had (apt only simulates).
apt-get install -s "./$deb" >"$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log"; fail "apt cannot install $deb"; }

root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The scratch root holds no libraries, so dpkg is told not to look for them there.
dpkg --root="$root" --force-depends --log=/dev/null -i "$deb" >"$scratch/dpkg.log" 2>&1 ||
  { cat "$scratch/dpkg.log"; fail "dpkg cannot install $deb"; }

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
echo "package installs into a scratch root and runs from there"
