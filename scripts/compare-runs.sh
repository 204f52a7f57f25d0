#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays the same key scripts through two revisions of the game, headless, and
# compares what they leave behind: the state dump (with every sound call and message
# box) and the screenshot of the visible page.
#
#   scripts/compare-runs.sh BASE [OTHER]     OTHER defaults to HEAD
#
# The scripts: the 14 committed level solutions (each played from its own level, up
# to two seconds after the win), the whole game chained from them (menu, all levels,
# ending, name entry), and for every level a wander of random steering with a life
# given up by F3, cut off at three times, which meets death stones, game over and
# the highscores. The key scripts are taken from OTHER for both revisions.
# Each revision is built once into a scratch tree (KNODDEL_COMPARE_DIR, default
# /tmp/knoddel-compare) and kept there for the next comparison.
# Exit status 0 when every output is the same, 1 when something differs.
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 BASE [OTHER]" >&2; exit 2; }
cd "$(dirname "$0")/.."
scratch=${KNODDEL_COMPARE_DIR:-/tmp/knoddel-compare}
base=$(git rev-parse --verify "$1^{commit}")
other=$(git rev-parse --verify "${2:-HEAD}^{commit}")
mkdir -p "$scratch"
echo "comparing ${base:0:10} ($1) with ${other:0:10} (${2:-HEAD})"

# Builds a revision's game and data tree once; prints its build directory.
build_revision() {
  local rev=$1 tree=$scratch/src-$1 build=$scratch/build-$1
  if [ ! -x "$build/knoddel" ] || [ ! -d "$build/data/level" ]; then
    rm -rf "$tree"
    mkdir -p "$tree"
    git archive "$rev" | tar -x -C "$tree"
    cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKNODDEL_TESTS=OFF -DKNODDEL_BENCH=OFF >/dev/null
    cmake --build "$build" --parallel "${KNODDEL_COMPARE_JOBS:-8}" --target knoddel knoddel_data >&2
  fi
  echo "$build"
}

# A number field of a dump.
field() { grep -o "\"$2\": *-\?[0-9]*" "$1" | head -1 | grep -o -- '-\?[0-9]*$'; }

# The time of the winning frame, from a solution's header.
last_ms() { sed -n "s/^# the level's last frame follows flip [0-9]*, at \([0-9]*\) ms/\1/p" "$1"; }

inputs=$scratch/inputs-$other
rm -rf "$inputs"
mkdir -p "$inputs/solutions"
git archive "$other" assets/level/solutions | tar -x -C "$inputs/solutions" --strip-components=3

# Random steering, the same for a seed on every revision.
wander() {
  local seed=$1 t=1000 length key
  printf '100 press Escape\n600 press Return\n15000 press F3\n'
  while [ "$t" -lt 60000 ]; do
    seed=$(((seed * 1103515245 + 12345) % 2147483648))
    length=$((100 + (seed / 65536) % 900))
    key=$([ $((seed / 8 % 2)) -eq 0 ] && echo Left || echo Right)
    echo "$t down $key"
    echo "$((t + length)) up $key"
    t=$((t + length + (seed / 16 % 400)))
  done
}
for level in $(seq 1 14); do wander "$level" >"$inputs/wander-$level.keys"; done

# The whole game: the solutions chained, each shifted to where its level begins in
# the continuous run, which is read from the game's own runs; then, once the ending
# story has handed over to the name entry, the name saved as it stands.
boundary() { echo $(((2000 * $1 + 60) / 120)); }  # the 60 Hz refresh boundary k, in ms
chain_whole_game() {
  local game=$1 data=$2 script=$inputs/whole.keys probe=$inputs/probe.json
  local first=40 shift=0 win=0 level frames ms time_next left k ending
  grep -E '^[0-9]+ press ' "$inputs/solutions/1.keys" >"$script"
  for level in $(seq 1 14); do
    shift=$(($(boundary "$first") - $(boundary 40)))
    grep -E '^[0-9]+ (down|up) ' "$inputs/solutions/$level.keys" |
      awk -v s="$shift" '{ $1 += s; print }' >>"$script"
    frames=$(sed -n 's/^# frames \([0-9]*\) of .*/\1/p' "$inputs/solutions/$level.keys")
    win=$(boundary $((first + frames - 1)))
    [ "$level" -lt 14 ] || break
    ms=$((win + 300))
    "$game" --headless --data "$data" --input "$script" --run-ms "$ms" --dump "$probe" >/dev/null 2>&1
    time_next=$(sed -n 's/^# frames [0-9]* of \([0-9]*\),.*/\1/p' "$inputs/solutions/$((level + 1)).keys")
    left=$(field "$probe" timeLeft)
    k=$(((120 * ms - 61) / 2000))  # the last refresh boundary before ms
    first=$((k - (time_next - left) + 1))
  done
  "$game" --headless --data "$data" --input "$script" --run-ms $((win + 60000)) --dump "$probe" >/dev/null 2>&1
  ending=$(awk -v win="$win" '/"timeMs"/ { t = $2 + 0 } /"call": "stopAll"/ { if (t > win) last = t }
    END { print last + 0 }' "$probe")
  printf '%s down Return\n%s up Return\n' $((ending + 500)) $((ending + 650)) >>"$script"
  echo $((ending + 3500))
}

play_all() {
  local build=$1 out=$2 whole_ms=$3 level keys ms
  rm -rf "$out"
  mkdir -p "$out"
  run() {
    local name=$1 keys=$2 ms=$3
    shift 3
    local data
    data=$(mktemp -d "$scratch/data-XXXXXX")
    cp -r "$build/data/." "$data"
    "$build/knoddel" --headless --data "$data" --input "$keys" --run-ms "$ms" "$@" \
      --dump "$out/$name.json" --screenshot "$out/$name.png" >"$out/$name.out" 2>&1 || echo "exit $?" >>"$out/$name.out"
    rm -rf "$data"
  }
  for level in $(seq 1 14); do
    keys=$inputs/solutions/$level.keys
    run "solution-$level" "$keys" $(($(last_ms "$keys") + 2000)) --start-level "$level"
    for ms in 9000 24000 60000; do run "wander-$level-$ms" "$inputs/wander-$level.keys" "$ms" --start-level "$level"; done
  done
  run whole-game "$inputs/whole.keys" "$whole_ms"
}

base_build=$(build_revision "$base")
other_build=$(build_revision "$other")
whole_data=$(mktemp -d "$scratch/data-XXXXXX")
cp -r "$other_build/data/." "$whole_data"
whole_ms=$(chain_whole_game "$other_build/knoddel" "$whole_data")
rm -rf "$whole_data"

play_all "$base_build" "$scratch/out-$base" "$whole_ms"
play_all "$other_build" "$scratch/out-$other" "$whole_ms"

status=0
count=0
for file in "$scratch/out-$base"/*; do
  name=$(basename "$file")
  count=$((count + 1))
  if ! cmp -s "$file" "$scratch/out-$other/$name"; then
    status=1
    echo "differs: $name"
    case $name in
      *.json | *.out) diff "$file" "$scratch/out-$other/$name" | head -20 || true ;;
    esac
  fi
done
[ "$(grep -c '"level": 14' "$scratch/out-$other/whole-game.json" || true)" -ge 1 ] ||
  echo "note: the whole game did not reach level 14 on ${other:0:10}"
echo "compared $count outputs of ${base:0:10} and ${other:0:10}: $([ $status -eq 0 ] && echo same || echo DIFFERENT)"
exit $status
