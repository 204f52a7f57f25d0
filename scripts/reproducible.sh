#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the same sources twice and compares what the two builds made, byte for byte:
# every .deb (scripts/build-deb.sh) and the Windows zip (scripts/build-win32.sh
# --package). The second build runs later, in a folder of another name and length,
# under another time zone, umask and locale and with another number of jobs. A
# difference fails, naming the files that differ and, inside a .deb, the entries.
#
#   scripts/reproducible.sh                         both builds here
#   scripts/reproducible.sh --first-debs DIR        take DIR's packages as the first build
#                           --first-zip FILE        and FILE as the first build's zip
#   scripts/reproducible.sh --debs-only | --zip-only
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
first_debs=
first_zip=
debs=1
zip=1
while [ $# -gt 0 ]; do
  case $1 in
    --first-debs) first_debs=$(realpath "$2"); shift 2 ;;
    --first-zip) first_zip=$(realpath "$2"); shift 2 ;;
    --debs-only) zip= ; shift ;;
    --zip-only) debs= ; shift ;;
    *) echo "usage: $0 [--first-debs DIR] [--first-zip FILE] [--debs-only|--zip-only]" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d)
# KNODDEL_REPRO_KEEP=1 keeps both builds for a closer look (diffoscope, say).
trap '[ -n "${KNODDEL_REPRO_KEEP:-}" ] && echo "reproducible: the builds are in $work" || rm -rf "$work"' EXIT
jobs=$(nproc)
status=0

# A copy of the sources as build-deb.sh takes them: what git knows, with its changes.
copy_tree() {
  mkdir -p "$1"
  git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
    [ -e "$file" ] || [ -L "$file" ] && printf '%s\0' "$file"
  done | tar -C "$source_dir" --null -T - -cf - | tar -C "$1" -xf -
}

# The second build's surroundings; the first runs in the caller's.
second() {
  (umask 0002 && env TZ=Pacific/Kiritimati LC_ALL=C LANG=C "$@")
}

# Compares two .debs, naming the entries that differ when they do.
compare_deb() {
  local name=$1 a=$2 b=$3
  if cmp -s "$a" "$b"; then
    echo "same: $name"
    return 0
  fi
  echo "DIFFERENT: $name" >&2
  mkdir -p "$work/x/$name/a" "$work/x/$name/b"
  dpkg-deb -R "$a" "$work/x/$name/a"
  dpkg-deb -R "$b" "$work/x/$name/b"
  diff -rq --no-dereference "$work/x/$name/a" "$work/x/$name/b" | sed "s|$work/x/$name/||g" >&2 || true
  return 1
}

if [ -n "$debs" ]; then
  if [ -z "$first_debs" ]; then
    echo "== the packages, first build"
    first_debs=$work/debs-1
    KNODDEL_DEB_SCRATCH=$work/a KNODDEL_DEB_JOBS=$jobs scripts/build-deb.sh "$first_debs" >/dev/null
  fi
  echo "== the packages, second build"
  mkdir -p "$work/the-second-build-of-the-packages"
  second env KNODDEL_DEB_SCRATCH="$work/the-second-build-of-the-packages" \
    KNODDEL_DEB_JOBS=$((jobs + 1)) scripts/build-deb.sh "$work/debs-2" >/dev/null
  found=0
  for deb in "$first_debs"/*.deb; do
    found=$((found + 1))
    name=$(basename "$deb")
    [ -f "$work/debs-2/$name" ] || { echo "MISSING in the second build: $name" >&2; status=1; continue; }
    compare_deb "$name" "$deb" "$work/debs-2/$name" || status=1
  done
  [ "$found" -ge 5 ] || { echo "reproducible: only $found .debs in $first_debs" >&2; status=1; }
fi

if [ -n "$zip" ]; then
  if [ -z "$first_zip" ]; then
    echo "== the Windows zip, first build"
    copy_tree "$work/zip-a"
    (cd "$work/zip-a" && scripts/build-win32.sh --package >"$work/zip-a.log" 2>&1) ||
      { cat "$work/zip-a.log"; echo "reproducible: the first Windows build failed" >&2; exit 1; }
    first_zip=$work/zip-a/build-win32/knoddel-win32.zip
  fi
  echo "== the Windows zip, second build"
  copy_tree "$work/the-second-windows-build"
  (cd "$work/the-second-windows-build" && second scripts/build-win32.sh --package >"$work/zip-b.log" 2>&1) ||
    { cat "$work/zip-b.log"; echo "reproducible: the second Windows build failed" >&2; exit 1; }
  second_zip=$work/the-second-windows-build/build-win32/knoddel-win32.zip
  if cmp -s "$first_zip" "$second_zip"; then
    echo "same: knoddel-win32.zip"
  else
    echo "DIFFERENT: knoddel-win32.zip" >&2
    mkdir -p "$work/x/zip/a" "$work/x/zip/b"
    python3 -m zipfile -e "$first_zip" "$work/x/zip/a"
    python3 -m zipfile -e "$second_zip" "$work/x/zip/b"
    differing=$(diff -rq --no-dereference "$work/x/zip/a" "$work/x/zip/b" | sed "s|$work/x/zip/||g") || true
    echo "${differing:-the same files, packed differently}" >&2
    status=1
  fi
fi

[ $status -eq 0 ] && echo "reproducible: the two builds made the same bytes"
exit $status
