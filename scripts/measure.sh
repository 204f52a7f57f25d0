#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints what the real game's window costs against a floor: the SDL backend under
# Xvfb, driven by xdotool like a player, side by side with bench/floor/present_floor
# (a plain full-frame loop: fill an 800 x 600 page, upload it all, present, 60 times a
# second) in the same X server over the same seconds, for the menu and for play, as
# shares of one core and their ratio. Three set-ups: a window of 800 x 600, one of
# twice that (--window=2), and desktop full screen on a 1920 x 1080 screen. Then the
# time to the first picture, peak memory, the present benchmark, the keyed copy of the
# play picture against a plain one, and the flips' pacing in a real window.
#
#   scripts/measure.sh [BUILD_DIR]      (default build/; builds what it needs)
#   KNODDEL_MEASURE_SECONDS=30 scripts/measure.sh   longer stretches (default 15 s)
#   KNODDEL_MEASURE_CPU=3 scripts/measure.sh        pin the game to core 3 and the floor to core 4
#   KNODDEL_MEASURE_MODES="window" scripts/measure.sh   only some set-ups (window window2 fullscreen)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
seconds=${KNODDEL_MEASURE_SECONDS:-15}
modes=${KNODDEL_MEASURE_MODES:-window window2 fullscreen}

if [ -z "${KNODDEL_MEASURE_INSIDE:-}" ]; then
  if [ ! -f "$build/build.ninja" ]; then
    KNODDEL_BUILD_DIR=$build source scripts/setup.sh
  fi
  cmake --build "$build" --target knoddel knoddel_data knoddel_bench present_floor >/dev/null
  work=$(mktemp -d /tmp/knoddel-measure-XXXXXX)
  trap 'rm -rf "$work"' EXIT
  cc -O2 -Wall -Wextra -shared -fPIC scripts/present_probe.c -o "$work/present_probe.so" -ldl
  for mode in $modes; do
    screen="2048x1536x24"
    [ "$mode" = fullscreen ] && screen="1920x1080x24"
    KNODDEL_MEASURE_INSIDE=$work KNODDEL_MEASURE_MODE=$mode xvfb-run -a -s "-screen 0 $screen" "$0" "$build"
  done
  echo "present benchmark (bench/bench_present.cpp):"
  "$build/bench/knoddel_bench" --benchmark_filter='BM_Present' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median' | sed 's/^/  /'
  echo "copies of the play picture, plain and colour-keyed (bench/bench_display.cpp):"
  "$build/bench/knoddel_bench" --benchmark_filter='BM_PlayPictureCopy' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median' | sed 's/^/  /'
  echo "flips at 60 Hz in a window under Xvfb (bench/bench_flip.cpp; flips_per_s near 60, core_share small):"
  xvfb-run -a -s "-screen 0 2048x1536x24" "$build/bench/knoddel_bench" --benchmark_filter='BM_FlipAt60Hz' \
    2>/dev/null | grep -E '^BM_' | sed 's/^/  /'
  exit 0
fi

work=$KNODDEL_MEASURE_INSIDE
mode=$KNODDEL_MEASURE_MODE
case $mode in
  window) flags=(--window) ;;
  window2) flags=(--window=2) ;;
  fullscreen) flags=() ;;
  *) echo "measure: unknown set-up $mode"; exit 1 ;;
esac
game_pin=()
floor_pin=()
if [ -n "${KNODDEL_MEASURE_CPU:-}" ]; then
  game_pin=(taskset -c "$KNODDEL_MEASURE_CPU")
  floor_pin=(taskset -c "$((KNODDEL_MEASURE_CPU + 1))")
fi

rm -rf "$work/data"
mkdir -p "$work/data"
cp -r "$build/data/." "$work/data/"

# shellcheck source=scripts/measure_support.sh
source "$root/scripts/measure_support.sh"
probe() { od -An -t u8 -w24 "$work/probe" | awk '{print $1, $2, $3}'; }

# One stretch: the game's and the floor's CPU over the same wall time, and the ratio.
measure_stretch() {
  local name=$1 steer=$2 target=$3
  local g0 f0 p0 c0 t0 g1 f1 p1 c1 t1
  g0=$(cpu_ns "$game"); f0=$(cpu_ns "$floor"); read -r p0 c0 _ < <(probe); t0=$(now_ns)
  play_or_rest "$steer" "$seconds"
  g1=$(cpu_ns "$game"); f1=$(cpu_ns "$floor"); read -r p1 c1 _ < <(probe); t1=$(now_ns)
  awk -v m="$mode" -v n="$name" -v g=$((g1 - g0)) -v f=$((f1 - f0)) -v p=$((p1 - p0)) -v c=$((c1 - c0)) -v w=$((t1 - t0)) \
      -v target="$target" 'BEGIN {
    game = g / w * 100; floor = f / w * 100
    printf "%-10s %-4s game %5.2f %%  floor %5.2f %%  ratio %.2f (target at most %s)  %.0f presents/s (%.2f %% in SDL present calls) over %.1f s\n",
      m, n, game, floor, game / floor, target, p / (w / 1e9), c / w * 100, w / 1e9 }'
}

start=$(now_ns)
env SDL_AUDIODRIVER=dummy LD_PRELOAD="$work/present_probe.so" KNODDEL_PROBE_FILE="$work/probe" \
  /usr/bin/time -f "%M" -o "$work/maxrss" "${game_pin[@]}" "$build/knoddel" "${flags[@]}" --data "$work/data" \
  >"$work/game.log" 2>&1 &
timer=$!
focus_game() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name '^Knoddel$' 2>/dev/null | head -1 || true)
    if [ -n "$id" ] && xdotool windowfocus --sync "$id" 2>/dev/null; then return 0; fi
    sleep 0.05
  done
  return 1
}
focus_game || { echo "measure: the game window did not appear"; cat "$work/game.log"; exit 1; }
game=$(pgrep -P "$timer" | head -1)
sleep 1
read -r _ _ first < <(probe)

"${floor_pin[@]}" "$build/bench/present_floor" "${flags[@]}" --seconds 100000 >/dev/null 2>&1 &
floor=$!
sleep 1
focus_game

key_tap Escape 2                     # the logos give way to the menu
measure_stretch menu still 0.3
key_tap Return 2                     # a new game
measure_stretch play steer 0.5
if [ "$mode" = window ]; then
  awk -v f="$first" -v s="$start" 'BEGIN { printf "first flip %d ms after start (target within 300 ms)\n", (f - s) / 1e6 }'
fi
kill "$floor" 2>/dev/null || true
key_tap Escape 1.5                   # to the highscores
key_tap Escape 1.5                   # to the menu
key_tap Escape 1                     # quit
# A run that did not end where the keys should have led is ended here.
kill "$game" 2>/dev/null || true
wait "$timer" || true
wait "$floor" 2>/dev/null || true
if [ "$mode" = window ]; then
  awk '{ printf "peak memory %.0f MB resident over the whole run (target under 80 MB)\n", $1 / 1024 }' "$work/maxrss"
fi
