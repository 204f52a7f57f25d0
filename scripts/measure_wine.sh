#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints what the Windows build costs under wine: build-win32/knoddel.exe on a virtual
# X server, driven by xdotool like a player, for the menu standing still and for play
# (the cursor keys held left and right in turn), as shares of one core: the game's
# process (all its threads), wineserver, wine's own services (explorer.exe and the
# rest) and the X server. Beside them the game's wake-ups a second (voluntary context
# switches of all its threads): a loop that sleeps between its frames wakes some
# hundred times a second, one that spins hardly ever gives the processor up.
# Two set-ups: full screen, the display taken at 800 x 600 (on a screen of that size,
# as the wine tests run it), and a window of 800 x 600 on a 1024 x 768 screen.
#
#   scripts/measure_wine.sh                       needs build-win32/knoddel.exe and build/data
#   KNODDEL_MEASURE_SECONDS=30 scripts/measure_wine.sh   longer stretches (default 15 s)
#   KNODDEL_MEASURE_MODES="fullscreen" scripts/measure_wine.sh   only some set-ups (fullscreen window)
#   KNODDEL_WINE_EXE=OTHER/knoddel.exe scripts/measure_wine.sh   another build (see scripts/wine.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${KNODDEL_MEASURE_SECONDS:-15}
modes=${KNODDEL_MEASURE_MODES:-fullscreen window}

if [ -z "${KNODDEL_MEASURE_INSIDE:-}" ]; then
  if [ ! -f build-win32/knoddel.exe ] || [ ! -d build/data ]; then
    echo "measure_wine: needs build-win32/knoddel.exe (scripts/build-win32.sh) and build/data" >&2
    exit 1
  fi
  work=$(mktemp -d /tmp/knoddel-measure-wine-XXXXXX)
  trap 'rm -rf "$work"' EXIT
  for mode in $modes; do
    screen="800x600x24"
    [ "$mode" = window ] && screen="1024x768x24"
    KNODDEL_MEASURE_INSIDE=$work KNODDEL_MEASURE_MODE=$mode xvfb-run -a -s "-screen 0 $screen" "$0"
  done
  exit 0
fi

work=$KNODDEL_MEASURE_INSIDE
mode=$KNODDEL_MEASURE_MODE
case $mode in
  fullscreen) flags=() ;;
  window) flags=(--window) ;;
  *) echo "measure_wine: unknown set-up $mode"; exit 1 ;;
esac

rm -rf "$work/data"
mkdir -p "$work/data"
cp -r build/data/. "$work/data/"

# shellcheck source=scripts/measure_support.sh
source "$root/scripts/measure_support.sh"
# Voluntary context switches so far, all threads of one process.
wakeups() {
  local total=0 task
  for task in /proc/"$1"/task/*; do
    total=$((total + $(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status" 2>/dev/null || echo 0)))
  done
  echo "$total"
}
# The processes of this tree's wine prefix (other trees may run wine at the same time).
prefix=${KNODDEL_WINE_PREFIX:-$root/build-win32/wine-prefix}
of_prefix() {
  local pid
  for pid in $(pgrep -u "$(id -u)" "$@"); do
    if { tr "\\0" "\\n" <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$prefix"; then echo "$pid"; fi
  done
  return 0
}
# Wine names a process for its program; the game's is knoddel.exe.
wine_services() { of_prefix '\.exe$' | grep -vx "$game" || true; }

# One stretch: every part's share of a core over the same wall time.
measure_stretch() {
  local name=$1 steer=$2
  local services g0 s0 w0 x0 v0 t0 g1 s1 w1 x1 v1 t1
  mapfile -t services < <(wine_services)
  g0=$(cpu_ns "$game"); s0=$(cpu_ns "${services[@]}"); w0=$(cpu_ns "$server"); x0=$(cpu_ns "$xserver")
  v0=$(wakeups "$game"); t0=$(now_ns)
  play_or_rest "$steer" "$seconds"
  g1=$(cpu_ns "$game"); s1=$(cpu_ns "${services[@]}"); w1=$(cpu_ns "$server"); x1=$(cpu_ns "$xserver")
  v1=$(wakeups "$game"); t1=$(now_ns)
  awk -v m="$mode" -v n="$name" -v g=$((g1 - g0)) -v s=$((s1 - s0)) -v w=$((w1 - w0)) -v x=$((x1 - x0)) \
      -v v=$((v1 - v0)) -v t=$((t1 - t0)) 'BEGIN {
    printf "%-10s %-4s knoddel.exe %5.2f %%  wineserver %5.2f %%  wine services %5.2f %%  Xvfb %5.2f %%  %4.0f wake-ups/s over %.1f s\n",
      m, n, g / t * 100, w / t * 100, s / t * 100, x / t * 100, v / (t / 1e9), t / 1e9 }'
}

KNODDEL_WINE_TIMEOUT=$((4 * seconds + 60)) scripts/wine.sh "${flags[@]}" --data "$work/data" \
  >"$work/game.log" 2>&1 &
runner=$!
focus_game() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --name '^Knoddel$' 2>/dev/null | head -1 || true)
    if [ -n "$id" ] && xdotool windowfocus --sync "$id" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  return 1
}
focus_game || { echo "measure_wine: the game window did not appear"; cat "$work/game.log"; exit 1; }
game=$(of_prefix -x 'knoddel\.exe' | head -1)
server=$(of_prefix -x 'wineserver(32|64)?' | head -1)
xserver=$(pgrep -u "$(id -u)" -f "Xvfb $DISPLAY " | head -1)
sleep 2
focus_game

key_tap Escape 3                     # the logos give way to the menu
measure_stretch menu still
key_tap Return 3                     # a new game; the level comes in
measure_stretch play steer
key_tap Escape 2                     # to the name entry or the highscores
key_tap Escape 2                     # to the menu
key_tap Escape 0                     # quit
# A run that did not end where the keys should have led is ended here, so that the
# next set-up finds no game of this one.
for _ in $(seq 100); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
kill "$game" 2>/dev/null || true
wait "$runner" || true
