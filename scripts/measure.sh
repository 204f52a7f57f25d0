#!/usr/bin/env bash
# Prints what the real game costs: the SDL backend in a window under Xvfb, driven by
# xdotool, for 20 s in the menu and 20 s of play, as a share of one core; the time
# from start to the first picture on screen; peak memory; and, to tell the present
# from the game, the CPU spent inside the SDL calls that put a page on screen, the X
# server's own share, the same play run headless, and the play-frame benchmarks.
#
#   scripts/measure.sh [BUILD_DIR]      (default build/; builds what it needs)
#   KNODDEL_MEASURE_SECONDS=60 scripts/measure.sh   longer windows
#   KNODDEL_MEASURE_CPU=3 scripts/measure.sh        pin the game to one core
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
seconds=${KNODDEL_MEASURE_SECONDS:-20}

if [ -z "${KNODDEL_MEASURE_INSIDE:-}" ]; then
  if [ ! -f "$build/build.ninja" ]; then
    KNODDEL_BUILD_DIR=$build source scripts/setup.sh
  fi
  cmake --build "$build" --target knoddel knoddel_data knoddel_bench >/dev/null
  work=$(mktemp -d /tmp/knoddel-measure-XXXXXX)
  trap 'rm -rf "$work"' EXIT
  cc -O2 -Wall -Wextra -shared -fPIC scripts/present_probe.c -o "$work/present_probe.so" -ldl
  KNODDEL_MEASURE_INSIDE=$work xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build"
  exit $?
fi

work=$KNODDEL_MEASURE_INSIDE
ticks=$(getconf CLK_TCK)
pin=()
if [ -n "${KNODDEL_MEASURE_CPU:-}" ]; then pin=(taskset -c "$KNODDEL_MEASURE_CPU"); fi

mkdir -p "$work/data"
cp -r "$build/data/." "$work/data/"
rm -f "$work/data/his.dat"

# CPU ticks (user + system) of a process so far, and of its threads other than the
# main one (the sound mixer's, the display library's).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
side_ticks() {
  local total=0 task
  for task in /proc/"$1"/task/*; do
    [ "${task##*/}" = "$1" ] && continue
    total=$((total + $(awk '{print $14 + $15}' "$task/stat" 2>/dev/null || echo 0)))
  done
  echo "$total"
}
# The probe's counters: presents, CPU ns inside the present calls, first present (ns).
probe() { od -An -t u8 -w24 "$work/probe" | awk '{print $1, $2, $3}'; }
now_ns() { date +%s%N; }
key_tap() { xdotool keydown "$1"; sleep 0.12; xdotool keyup "$1"; sleep "${2:-0.4}"; }

xserver=$(pgrep -f "^Xvfb ${DISPLAY} " | head -1 || true)

# One stretch of $seconds seconds: the game's CPU, the part in the present calls,
# the X server's, and the presents per second.
measure_stretch() {
  local name=$1 steer=$2
  local game0 side0 x0 p0 c0 t0 game1 side1 x1 p1 c1 t1
  game0=$(cpu_ticks "$game")
  side0=$(side_ticks "$game")
  x0=$([ -n "$xserver" ] && cpu_ticks "$xserver" || echo 0)
  read -r p0 c0 _ < <(probe)
  t0=$(now_ns)
  if [ "$steer" = steer ]; then
    local end=$(( $(date +%s) + seconds ))
    while [ "$(date +%s)" -lt "$end" ]; do
      xdotool keydown Left; sleep 0.7; xdotool keyup Left
      xdotool keydown Right; sleep 0.7; xdotool keyup Right
    done
  else
    sleep "$seconds"
  fi
  t1=$(now_ns)
  game1=$(cpu_ticks "$game")
  side1=$(side_ticks "$game")
  x1=$([ -n "$xserver" ] && cpu_ticks "$xserver" || echo 0)
  read -r p1 c1 _ < <(probe)
  awk -v n="$name" -v g=$((game1 - game0)) -v o=$((side1 - side0)) -v x=$((x1 - x0)) -v c=$((c1 - c0)) \
      -v p=$((p1 - p0)) -v w=$((t1 - t0)) -v hz="$ticks" -v target="$3" 'BEGIN {
    wall = w / 1e9; game = g / hz / wall * 100; side = o / hz / wall * 100; present = c / 1e9 / wall * 100;
    printf "%-5s game process %5.1f %% of one core (target under %s %%) over %.1f s, %.1f presents/s\n", n, game, target, wall, p / wall
    printf "        main thread: present %4.1f %%, game and loop %4.1f %%; other threads (sound mixer) %4.1f %%; X server %4.1f %%\n",
      present, game - side - present, side, x / hz / wall * 100 }'
}

start=$(now_ns)
env SDL_AUDIODRIVER=dummy LD_PRELOAD="$work/present_probe.so" KNODDEL_PROBE_FILE="$work/probe" \
  /usr/bin/time -f "%M" -o "$work/maxrss" "${pin[@]}" "$build/knoddel" --window --data "$work/data" \
  >"$work/game.log" 2>&1 &
timer=$!
# The window may be made more than once while the display is set up: wait until one
# is shown and takes the focus.
window=
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Knoddel$' 2>/dev/null | head -1 || true)
  if [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null; then break; fi
  window=
  sleep 0.05
done
[ -n "$window" ] || { echo "measure: the game window did not appear"; cat "$work/game.log"; exit 1; }
game=$(pgrep -P "$timer" | head -1)
sleep 1
read -r _ _ first < <(probe)
awk -v f="$first" -v s="$start" 'BEGIN { printf "first flip %d ms after start (target within 300 ms)\n", (f - s) / 1e6 }'

key_tap Escape 2                     # the logos give way to the menu
measure_stretch menu still 10
key_tap Return 2                     # a new game
measure_stretch play steer 15
awk '/VmHWM/ { printf "peak memory so far %.0f MB resident (VmHWM)\n", $2 / 1024 }' "/proc/$game/status"
key_tap Escape 1.5                   # to the highscores
key_tap Escape 1.5                   # to the menu
key_tap Escape 0                     # quit
wait "$timer" || true
awk '{ printf "peak memory %.0f MB resident over the whole run (target under 80 MB)\n", $1 / 1024 }' "$work/maxrss"

# The same play without any window or present: the headless backend runs the game on a
# virtual clock as fast as it can, so its CPU time for N s of play is the game's own.
play_ms=$((seconds * 1000))
headless_cpu() {
  local run_ms=$1
  {
    echo "300 press Escape"
    echo "1500 press Return"
    for ((t = 2000; t < run_ms; t += 1400)); do
      echo "$t down Left"; echo "$((t + 700)) up Left"; echo "$((t + 700)) down Right"; echo "$((t + 1400)) up Right"
    done
  } >"$work/keys"
  /usr/bin/time -f "%U %S" -o "$work/headless" "${pin[@]}" "$build/knoddel" --headless --data "$work/data" \
    --input "$work/keys" --run-ms "$run_ms" --seed 1 >/dev/null 2>&1
  awk '{print $1 + $2}' "$work/headless"
}
short=$(headless_cpu 2000)
long=$(headless_cpu $((2000 + play_ms)))
awk -v a="$short" -v b="$long" -v s="$seconds" 'BEGIN {
  printf "headless, %d s of play: %.3f s of CPU, %.2f %% of one core (the game without presenting)\n", s, b - a, (b - a) / s * 100 }'

echo "play frame benchmarks (bench/bench_play.cpp):"
"${pin[@]}" "$build/bench/knoddel_bench" --benchmark_filter='BM_PlayFrame' --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median|_mean' | sed 's/^/  /'
