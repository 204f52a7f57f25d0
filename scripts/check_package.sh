#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the source package and its binary packages from a scratch copy of the
# sources (scripts/build-deb.sh), checks them all with lintian (pedantic included),
# and installs them into a scratch root with dpkg --root, whose maintainer scripts
# run without a chroot and write into that root (DPKG_ROOT): their dependencies must
# resolve on this machine, the menu entry and metadata validate, the installed
# packages pass their smoke test (debian/tests/smoke), the site's unit verifies and
# is not enabled, its user and state folder are made; removing the site keeps its
# scores, purging it leaves nothing of it behind.
#
#   scripts/check_package.sh [PACKAGE_DIR]   build into PACKAGE_DIR (default build-deb/)
#   KNODDEL_DEB_REUSE=1                      take the packages already in PACKAGE_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
out=$(realpath -m "${1:-build-deb}")
version=$(dpkg-parsechangelog -S Version)
if [ -z "${KNODDEL_DEB_REUSE:-}" ] || [ ! -f "$out/knoddel_${version}_amd64.changes" ]; then
  scripts/build-deb.sh "$out" >/dev/null
fi
changes=$out/knoddel_${version}_amd64.changes
game_deb=$out/knoddel_${version}_amd64.deb
data_deb=$out/knoddel-data_${version}_all.deb
site_deb=$out/knoddel-site_${version}_amd64.deb
for file in "$changes" "$out/knoddel_${version}.dsc" "$game_deb" "$data_deb" "$site_deb" \
  "$out/knoddel-dbgsym_${version}_amd64.deb" "$out/knoddel-site-dbgsym_${version}_amd64.deb"; do
  [ -f "$file" ] || { echo "check_package: $file was not made" >&2; exit 1; }
  echo "package: $file ($(du -k "$file" | cut -f1) KiB)"
done

# Every library the build links, as scripts/setup.sh installs it, is a build
# dependency of the source package; the test and benchmark libraries are not, nor
# dpkg-dev, which every Debian build has.
test_only=" libgtest-dev libbenchmark-dev libsdl2-image-dev libx11-dev libclang-rt-14-dev dpkg-dev "
build_depends=" $(sed -n '/^Build-Depends:/,/^[A-Z][A-Za-z-]*:/p' debian/control | sed '$d; s/^Build-Depends://' |
  tr ',' '\n' | sed 's/[[(<].*//' | tr -d ' \t' | tr '\n' ' ') "
for package in $(sed -n '/^packages=(/,/)/p' scripts/setup.sh | tr -d '()' | tr ' ' '\n' | grep -- '-dev$'); do
  case "$test_only$build_depends" in *" $package "*) continue ;; esac
  echo "check_package: scripts/setup.sh installs $package, but debian/control does not build-depend on it" >&2
  exit 1
done

scratch=$(mktemp -d)
lintian_pid=
trap '[ -z "$lintian_pid" ] || kill "$lintian_pid" 2>/dev/null; rm -rf "$scratch"' EXIT
fail() {
  echo "check_package: $*" >&2
  exit 1
}

# Errors, warnings and pedantic tags fail; what lintian only mentions (I:) is said at
# the end. The .changes names the source package and every binary package. It keeps
# one core busy for a few seconds, so it runs beside everything else here.
lintian --pedantic --display-info --fail-on error,warning,pedantic "$changes" >"$scratch/lintian.log" 2>&1 &
lintian_pid=$!

# The dependencies dpkg-shlibdeps found are all to be had (apt only simulates).
apt-get install -s "$game_deb" "$data_deb" "$site_deb" >"$scratch/apt.log" 2>&1 ||
  { cat "$scratch/apt.log"; fail "apt cannot install the packages"; }

# A scratch root as a fresh system starts: dpkg's database, the base users and
# systemd's state folder.
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers" "$root/etc" \
  "$root/var/lib/systemd"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
cp /usr/share/base-passwd/passwd.master "$root/etc/passwd"
cp /usr/share/base-passwd/group.master "$root/etc/group"
# The scratch root holds no libraries, so dpkg is told not to look for them there.
in_root() {
  dpkg --root="$root" --force-script-chrootless --force-depends --log=/dev/null "$@" >>"$scratch/dpkg.log" 2>&1 ||
    { cat "$scratch/dpkg.log"; fail "dpkg $* failed in the scratch root"; }
}
# What is in the root besides dpkg's own records: name, mode and owner of each entry.
contents() { find "$root" -path "$root/var/lib/dpkg" -prune -o -printf '%P %m %u:%g\n' | sort; }

in_root -i "$game_deb" "$data_deb"
contents >"$scratch/without-site.txt"
in_root -i "$site_deb"

# lintian neither compares a binary package's changelog with its version nor reads
# its copyright file as the machine-readable format it says it is.
for package in knoddel knoddel-data knoddel-site; do
  logged=$(zcat "$root/usr/share/doc/$package/changelog.gz" | dpkg-parsechangelog -l - -S Version)
  [ "$logged" = "$version" ] || fail "$package $version: the changelog's last entry is $logged"
  scripts/check_copyright.py "$root/usr/share/doc/$package/copyright" || fail "$package: the copyright file is not in order"
  # Free to pass on: the code and what it makes are under the GPL, version 3 or later.
  sed -n '/^Files: \*$/,/^$/p' "$root/usr/share/doc/$package/copyright" | grep -qx "License: GPL-3.0-or-later" ||
    fail "$package: the copyright file does not put the whole work under GPL-3.0-or-later"
done
cmp -s COPYING /usr/share/common-licenses/GPL-3 || fail "COPYING is not the text of the GPL, version 3"

# The game.
entry=$root/usr/share/applications/org.example.knoddel.desktop
metainfo=$root/usr/share/metainfo/org.example.knoddel.metainfo.xml
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "the metadata does not validate"
grep -qx "Exec=/usr/games/knoddel" "$entry" || fail "the menu entry does not name /usr/games/knoddel"
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$metainfo" || fail "the metadata does not name the game's licence"
# The pictures, levels and sounds are in the data package alone, the program not.
dpkg-deb -c "$game_deb" >"$scratch/game.txt"
dpkg-deb -c "$data_deb" >"$scratch/data.txt"
! grep -q "usr/share/games/knoddel/" "$scratch/game.txt" || fail "the program's package holds the data"
for file in bilder/spielauswahl.bmp level/level14.dat media/; do
  grep -q "usr/share/games/knoddel/$file" "$scratch/data.txt" || fail "the data package lacks $file"
done
! grep -q "usr/games/knoddel$" "$scratch/data.txt" || fail "the data package holds the program"
"$root/usr/games/knoddel" --version | grep -q "^knoddel $version" || fail "--version does not say $version"

# The installed packages' own test, as autopkgtest runs it, against the scratch root.
KNODDEL_ROOT=$root AUTOPKGTEST_TMP=$scratch/smoke bash -c 'mkdir -p "$AUTOPKGTEST_TMP" && debian/tests/smoke' ||
  fail "the smoke test failed"

# The site: its unit, verified with the program it names taken from the scratch root;
# not enabled; its own user, and its state folder readable by that user alone.
unit=$root/lib/systemd/system/knoddel-site.service
grep -q "^ExecStart=/usr/sbin/knoddel-site " "$unit" || fail "the unit does not start /usr/sbin/knoddel-site"
sed "s|^ExecStart=/usr/|ExecStart=$root/usr/|" "$unit" >"$scratch/knoddel-site.service"
verified=$(systemd-analyze verify --man=no "$scratch/knoddel-site.service" 2>&1) && [ -z "$verified" ] ||
  fail "the unit does not verify: $verified"
# Its hardening: systemd rates the exposure from 0 (none) to 10; 1.5 or less.
systemd-analyze security --offline=yes --threshold=15 "$scratch/knoddel-site.service" >"$scratch/security.txt" 2>&1 ||
  fail "the unit's exposure is above 1.5: $(tail -1 "$scratch/security.txt")"
echo "the site's unit: $(sed -n 's/^.*Overall exposure level for [^:]*: //p' "$scratch/security.txt")"
[ ! -e "$root/etc/systemd/system/multi-user.target.wants/knoddel-site.service" ] ||
  fail "installing the site enabled its unit"
grep -q "^knoddel-site:x:[0-9]*:[0-9]*:[^:]*:/var/lib/knoddel-site:/usr/sbin/nologin$" "$root/etc/passwd" ||
  fail "the site's system user was not made: $(tail -1 "$root/etc/passwd")"
site_uid=$(sed -n 's/^knoddel-site:x:\([0-9]*\):.*/\1/p' "$root/etc/passwd")
state=$(stat -c '%a %u' "$root/var/lib/knoddel-site" 2>/dev/null) || state=missing
[ "$state" = "750 $site_uid" ] || fail "the state folder is not the site user's ($site_uid) alone: $state"
echo "the packages install into a scratch root and work from there"

# Removed, the site keeps its scores; purged, nothing of it stays but its user, whom
# Debian keeps as it keeps every system user (files elsewhere may still be his).
touch "$root/var/lib/knoddel-site/scores.db"
in_root -r knoddel-site
[ -f "$root/var/lib/knoddel-site/scores.db" ] || fail "removing the site lost its scores"
[ ! -e "$root/usr/sbin/knoddel-site" ] || fail "removing the site left its program"
in_root -P knoddel-site
contents | grep -v -E '^etc/(passwd|group|shadow|gshadow)-? |^etc/\.pwd\.lock ' >"$scratch/purged.txt" || true
grep -v -E '^etc/(passwd|group)-? ' "$scratch/without-site.txt" >"$scratch/before.txt" || true
diff "$scratch/before.txt" "$scratch/purged.txt" >"$scratch/left.txt" || {
  cat "$scratch/left.txt"
  fail "purging the site left something behind (above)"
}
dpkg --root="$root" -s knoddel-site >/dev/null 2>&1 && fail "dpkg still knows the purged site"
echo "the site removes and purges without a trace"

wait "$lintian_pid" || { lintian_pid=; cat "$scratch/lintian.log"; fail "lintian finds errors, warnings or pedantic tags"; }
lintian_pid=
grep '^[A-Z]: ' "$scratch/lintian.log" || true
echo "lintian finds no errors, warnings or pedantic tags in the source and binary packages"
