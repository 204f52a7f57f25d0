#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence line at the top of every source file of ours (code, build files and
# scripts that git knows), in the comment form of the file's language; after a
# first #! line when there is one. Files that already carry one are left as they are,
# so --apply may run any number of times.
#
#   scripts/spdx.sh --check    lists the files without the line; fails if there are any
#   scripts/spdx.sh --apply    adds the line where it is missing
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}
[ "$mode" = --check ] || [ "$mode" = --apply ] || { echo "usage: $0 --check|--apply" >&2; exit 2; }

identifier="SPDX-License-Identifier: GPL-3.0-or-later"

# The comment that opens a line in the file's language; nothing for files that are
# not source code (data, pictures, documents).
comment_of() {
  case $1 in
    */.* | .*) if head -c 2 "$1" | grep -q '^#!'; then echo "#"; fi ;;
    *.cpp | *.h | *.c | *.rc.in) echo "//" ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.py | debian/rules) echo "#" ;;
    *.*) ;;
    *) if head -c 2 "$1" | grep -q '^#!'; then echo "#"; fi ;;
  esac
}

missing=()
while IFS= read -r -d '' file; do
  [ -f "$file" ] && [ ! -L "$file" ] || continue
  comment=$(comment_of "$file")
  [ -n "$comment" ] || continue
  head -n 3 "$file" | grep -q "SPDX-License-Identifier:" && continue
  missing+=("$file")
  [ "$mode" = --apply ] || continue
  line="$comment $identifier"
  if head -c 2 "$file" | grep -q '^#!'; then
    # sed keeps the file's mode (an executable stays executable).
    sed -i "1a $line" "$file"
  else
    sed -i "1i $line" "$file"
  fi
done < <(git ls-files -z --cached --others --exclude-standard)

if [ "$mode" = --check ] && [ ${#missing[@]} -gt 0 ]; then
  printf 'no licence line: %s\n' "${missing[@]}" >&2
  echo "spdx: ${#missing[@]} source files lack the line '$identifier'; scripts/spdx.sh --apply adds it" >&2
  exit 1
fi
if [ "$mode" = --apply ]; then echo "spdx: added the licence line to ${#missing[@]} files"; fi
