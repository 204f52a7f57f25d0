# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by scripts/measure.sh and scripts/measure_wine.sh: reading processor time from
# /proc and steering the game with xdotool like a player.

# Nanoseconds on a processor so far, all threads of the processes given together.
cpu_ns() {
  local total=0 pid task
  for pid in "$@"; do
    for task in /proc/"$pid"/task/*; do
      total=$((total + $(awk '{print $1}' "$task/schedstat" 2>/dev/null || echo 0)))
    done
  done
  echo "$total"
}
now_ns() { date +%s%N; }
key_tap() { xdotool keydown "$1"; sleep 0.12; xdotool keyup "$1"; sleep "${2:-0.4}"; }

# The game in play for SECONDS or at rest on its screen: the cursor keys held left and
# right in turn, or no key at all.
play_or_rest() {
  local how=$1 seconds=$2
  if [ "$how" = steer ]; then
    local end=$(($(date +%s) + seconds))
    while [ "$(date +%s)" -lt "$end" ]; do
      xdotool keydown Left; sleep 0.7; xdotool keyup Left
      xdotool keydown Right; sleep 0.7; xdotool keyup Right
    done
  else
    sleep "$seconds"
  fi
}
