#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints what the highscore site withstands, on loopback: requests a second for the
# stylesheet and the list with and without kept connections (ab from apache2-utils); then,
# under each attack, a normal visitor's answer times (from an address of its own) and the
# site's memory; last the stop's time with 200 slow clients. scripts/measure-site.sh
# measures the stores and the submissions.
#
#   scripts/measure-site-attacks.sh [BUILD_DIR]   (default build/; builds what it needs)
#   KNODDEL_MEASURE_SECONDS=20 scripts/measure-site-attacks.sh   longer attacks (default 10 s)
#
# Each attack gets a fresh site; slowhttptest's own probe comes from the attack's address,
# which the per-address connection limit holds back: it reports "service available: NO"
# for that address while the visitor from another one is answered.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
seconds=${KNODDEL_MEASURE_SECONDS:-10}
if [ ! -f "$build/build.ninja" ]; then
  KNODDEL_BUILD_DIR=$build source scripts/setup.sh
fi
cmake --build "$build" --target knoddel-site >/dev/null
for tool in ab slowhttptest python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
work=$(mktemp -d /tmp/knoddel-measure-site-XXXXXX)
site_pid=
cleanup() {
  [ -n "$site_pid" ] && kill "$site_pid" 2>/dev/null && wait "$site_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
ulimit -n "$(ulimit -Hn)"
load=(python3 "$root/bench/site_load/site_attacks.py")

start_site() {
  rm -f "$work"/scores.db*
  "$build/knoddel-site" --db "$work/scores.db" --listen 127.0.0.1:0 "$@" >"$work/site.log" 2>"$work/site.err" &
  site_pid=$!
  for _ in $(seq 100); do
    port=$(sed -n 's/^knoddel-site: listening on http:\/\/127.0.0.1:\([0-9]*\).*/\1/p' "$work/site.log")
    [ -n "$port" ] && return
    sleep 0.05
  done
  echo "the site did not start"; cat "$work/site.err"; exit 1
}
stop_site() {
  kill "$site_pid"
  wait "$site_pid" || true
  site_pid=
}
memory() {
  awk '/VmRSS|VmHWM/ {printf "%s %.1f MB  ", $1, $2 / 1024}' "/proc/$site_pid/status"
  echo
}
requests_per_second() {
  ab "$@" 2>/dev/null | awk '/Failed requests/ {failed = $3} /Requests per second/ {rate = $4}
    END {printf "%s/s (%s failed)\n", rate, failed}'
}

echo "== requests a second (ab -c 8, 20,000 requests; an empty list)"
echo "  (load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores)"
start_site
for path in /knoddel.css / /scores.json; do
  echo "  GET $path, fresh connections: $(requests_per_second -n 20000 -c 8 "http://127.0.0.1:$port$path")"
  echo "  GET $path, kept connections:  $(requests_per_second -k -n 20000 -c 8 "http://127.0.0.1:$port$path")"
done
echo "  memory after them: $(memory)"
stop_site

# attack WHAT FUNCTION: a fresh site, FUNCTION attacking it in the background (it sees
# $port), a visitor from 127.0.9.1 meanwhile, then the site's memory.
attack() {
  local what=$1 run=$2
  echo "== $what"
  start_site
  "$run" >"$work/attack.out" 2>&1 &
  local attacker=$!
  sleep 2
  "${load[@]}" visitors --port "$port" --seconds "$seconds" --source 127.0.9.1 | sed 's/^/  /'
  echo "  memory: $(memory)"
  wait "$attacker" || true
  # slowhttptest's summary without its colours; how often its probe got an answer.
  sed 's/\x1b\[[0-9;]*m//g' "$work/attack.out" |
    grep -E "^slow:|^headers:|service available|Requests per second|Failed requests|Non-2xx" |
    sort | uniq -c | sed 's/^ */  /' || true
  stop_site
}
long=$((seconds + 4))
slow_many() { "${load[@]}" slow --port "$port" --count 1000 --per-address 10 --seconds "$long"; }
slowloris() { slowhttptest -H -c 1000 -r 500 -i 5 -l "$long" -u "http://127.0.0.1:$port/" -p 3; }
slow_body() { slowhttptest -B -c 1000 -r 500 -i 5 -s 2000 -l "$long" -u "http://127.0.0.1:$port/scores" -p 3; }
ranges() { slowhttptest -R -c 1000 -r 500 -a 10 -b 3000 -l "$long" -u "http://127.0.0.1:$port/" -p 3; }
headers() { for _ in 1 2 3; do "${load[@]}" headers --port "$port" --count 1000000 --source 127.0.3.1; done; }
flood() { ab -r -c 64 -n 100000 "http://127.0.0.1:$port/scores.json"; }
attack "1,000 slow connections, 10 from each of 100 addresses (127.0.0.2 upward)" slow_many
attack "slowhttptest -H (slow headers), 1,000 connections from 127.0.0.1" slowloris
attack "slowhttptest -B (slow body), 1,000 connections from 127.0.0.1" slow_body
attack "slowhttptest -R (a Range header of thousands of ranges), 1,000 connections from 127.0.0.1" ranges
attack "a million headers, three times" headers
attack "ab -r -c 64 on the JSON list from 127.0.0.1 (twice the connections one address may hold)" flood

echo "== SIGTERM with 200 slow clients (10 from each of 20 addresses)"
for run in 1 2 3; do
  start_site
  "${load[@]}" slow --port "$port" --count 200 --per-address 10 --seconds 5 >/dev/null 2>&1 &
  slow_pid=$!
  sleep 1.5
  began=$(date +%s%N)
  kill -TERM "$site_pid"
  status=0
  wait "$site_pid" || status=$?
  ended=$(date +%s%N)
  site_pid=
  echo "  run $run: exit status $status after $(( (ended - began) / 1000000 )) ms"
  wait "$slow_pid" || true
done
