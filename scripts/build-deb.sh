#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source package and its binary packages from a scratch copy of
# the sources (the files git knows, with their changes, and new files it does not
# ignore), as a distribution builds them: dpkg-buildpackage with debian/. Leaves in
# OUT_DIR the .dsc, the source tarball, the .debs (knoddel, knoddel-data,
# knoddel-site and their -dbgsym packages), the .buildinfo and the .changes.
#
#   scripts/build-deb.sh [OUT_DIR]        default: build-deb/
#   KNODDEL_DEB_SCRATCH=DIR               build in DIR (a path of its own) instead of a
#                                         fresh temporary folder
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
out=$(realpath -m "${1:-build-deb}")
version=$(dpkg-parsechangelog -S Version)

scratch=${KNODDEL_DEB_SCRATCH:-}
made_scratch=
if [ -z "$scratch" ]; then
  scratch=$(mktemp -d)
  made_scratch=$scratch
fi
trap '[ -z "$made_scratch" ] || rm -rf "$made_scratch"' EXIT
tree=$scratch/knoddel-$version
rm -rf "$tree"
mkdir -p "$tree"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
  [ -e "$file" ] || [ -L "$file" ] && printf '%s\0' "$file"
done | tar -C "$source" --null -T - -cf - | tar -C "$tree" -xf -

jobs=${KNODDEL_DEB_JOBS:-$(nproc)}
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc >"$scratch/build.log" 2>&1) ||
  { tail -40 "$scratch/build.log"; echo "build-deb: dpkg-buildpackage failed (the whole log: $scratch/build.log)" >&2; made_scratch=; exit 1; }

mkdir -p "$out"
rm -f "$out"/knoddel*
for file in "$scratch"/knoddel*_"$version"*; do
  [ -f "$file" ] && mv "$file" "$out/"
done
ls "$out"
