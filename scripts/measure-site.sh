#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints what the site's store costs at 100 and at a million entries, on SQLite and on a
# PostgreSQL server of its own (initdb in a scratch folder, the server's defaults, fsync on):
# first the store benchmark (bench/bench_site_store.cpp), then requests per second over
# HTTP: ab for the list page and the JSON list, with and without keep-alive, and
# bench/site_load/site_submit_load for submissions (ab sends one body from one address, which
# the per-address limit and the unique entry would refuse), one and five per connection.
#
#   scripts/measure-site.sh [BUILD_DIR]     (default build/; builds what it needs)
#   KNODDEL_MEASURE_SIZES="100" scripts/measure-site.sh     only some list sizes
#   KNODDEL_MEASURE_STORES="sqlite" scripts/measure-site.sh only some stores (sqlite postgres)
#   KNODDEL_MEASURE_PARTS="http" scripts/measure-site.sh    only the store benchmark or HTTP
# Needs ab (apache2-utils), sqlite3 and postgresql.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
sizes=${KNODDEL_MEASURE_SIZES:-100 1000000}
parts=${KNODDEL_MEASURE_PARTS:-store http}
stores=${KNODDEL_MEASURE_STORES:-sqlite postgres}
requests=${KNODDEL_MEASURE_REQUESTS:-20000}
submissions=${KNODDEL_MEASURE_SUBMISSIONS:-3000}

for tool in ab sqlite3 psql; do
  command -v $tool >/dev/null || { echo "measure-site: $tool is missing (apache2-utils, sqlite3, postgresql)" >&2; exit 1; }
done
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$pg_bin/initdb" ] || { echo "measure-site: PostgreSQL's initdb is missing (postgresql)" >&2; exit 1; }
cmake --build "$build" --target knoddel-site knoddel_bench site_submit_load >/dev/null

work=$(mktemp -d /tmp/knoddel-measure-site-XXXXXX)
as_server=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody:nogroup "$work"
  as_server=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
site_pid=
stop_all() {
  [ -n "$site_pid" ] && kill "$site_pid" 2>/dev/null && wait "$site_pid" 2>/dev/null || true
  "${as_server[@]}" "$pg_bin/pg_ctl" -D "$work/pg" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap stop_all EXIT
"${as_server[@]}" "$pg_bin/initdb" -D "$work/pg" -U knoddel --auth=trust -E UTF8 >/dev/null
"${as_server[@]}" "$pg_bin/pg_ctl" -D "$work/pg" -l "$work/pg.log" -w \
  -o "-k $work -c listen_addresses=" start >/dev/null
pg() { psql -X -q -v ON_ERROR_STOP=1 "postgresql:///$1?host=$work&user=knoddel" -c "$2" >/dev/null; }
pg_address() { echo "postgresql:///$1?host=$work&user=knoddel"; }

if [[ " $parts " == *" store "* ]]; then
  echo "== the store alone, per call, median of 5 (bench/bench_site_store.cpp)"
  pg postgres "CREATE DATABASE bench"
  KNODDEL_BENCH_POSTGRES=$(pg_address bench) "$build/bench/knoddel_bench" \
    --benchmark_filter='^(listView|longestJson|submission)/' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '^(listView|longestJson|submission).*_median' |
    awk '{ printf "  %-30s %10.1f us\n", $1, ($3 == "ns" ? $2 / 1000 : ($3 == "us" ? $2 : $2 * 1000)) }'
fi

# Starts the site on DATABASE, sets $site_pid and $port.
start_site() {
  : > "$work/site.log"
  "$build/knoddel-site" --db "$1" --listen 127.0.0.1:0 > "$work/site.log" 2>&1 &
  site_pid=$!
  port=
  for _ in $(seq 100); do
    port=$(sed -n 's/.*listening on http:\/\/127.0.0.1:\([0-9]*\).*/\1/p' "$work/site.log")
    [ -n "$port" ] && return 0
    sleep 0.1
  done
  echo "measure-site: the site did not start: $(cat "$work/site.log")" >&2
  exit 1
}
stop_site() { kill "$site_pid"; wait "$site_pid" || true; site_pid=; }

# The rows of a list of N: scores spread over the whole range.
fill() {
  local store=$1 database=$2 n=$3
  if [ "$store" = sqlite ]; then
    sqlite3 "$database" "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $n)
      INSERT INTO scores (name, score, code, entered)
      SELECT 'N' || i, 1 + (i * 7919) % 45000, 10000 + i % 9000, 1700000000 + i FROM n; COMMIT; ANALYZE;"
  else
    # The counts are set once after the rows, not by the triggers a row at a time.
    pg "$database" "ALTER TABLE scores DISABLE TRIGGER USER;
      INSERT INTO scores (name, score, code, entered)
      SELECT 'N' || i, 1 + (i::bigint * 7919) % 45000, 10000 + i % 9000, 1700000000 + i FROM generate_series(1, $n) i;
      ALTER TABLE scores ENABLE TRIGGER USER; UPDATE entry_count SET entries = $n;
      INSERT INTO score_counts SELECT score, COUNT(*) FROM scores GROUP BY score;
      INSERT INTO score_bands SELECT score / 256, COUNT(*) FROM scores GROUP BY score / 256;"
    pg "$database" "VACUUM ANALYZE"
  fi
}

rate() { ab "$@" 2>/dev/null | awk '/Requests per second/ { print $4 }'; }
# Submissions a second; marked with ! when not every one was answered 201.
submit_rate() {
  local line mark=
  line=$("$build/bench/site_submit_load" "$1" "$submissions" 8 "$2" "$3") || mark=" !"
  echo "$(echo "$line" | sed -n 's/.*s, \([0-9]*\) a second.*/\1/p')$mark"
}

if [[ " $parts " == *" http "* ]]; then
  echo "== over HTTP: requests per second, 8 at once ($requests requests; submissions: $submissions)"
  printf "  %-9s %9s  %14s %14s  %14s %14s  %12s %12s\n" store entries "list" "list -k" "json" "json -k" \
    "submit" "submit 5/conn"
  for store in $stores; do
    for n in $sizes; do
      if [ "$store" = sqlite ]; then
        database=$work/scores-$n.db
      else
        pg postgres "CREATE DATABASE scores$n"
        database=$(pg_address "scores$n")
        fill_target=scores$n
      fi
      start_site "$database"  # makes the schema
      stop_site
      fill "$store" "${fill_target:-$database}" "$n"
      start_site "$database"
      list=$(rate -n "$requests" -c 8 "http://127.0.0.1:$port/")
      list_k=$(rate -k -n "$requests" -c 8 "http://127.0.0.1:$port/")
      json=$(rate -n "$requests" -c 8 "http://127.0.0.1:$port/scores.json")
      json_k=$(rate -k -n "$requests" -c 8 "http://127.0.0.1:$port/scores.json")
      submit=$(submit_rate "$port" 1 0)
      submit_k=$(submit_rate "$port" 5 "$submissions")
      stop_site
      printf "  %-9s %9s  %14s %14s  %14s %14s  %12s %12s\n" "$store" "$n" "$list" "$list_k" "$json" "$json_k" \
        "$submit" "$submit_k"
      fill_target=
    done
  done
fi
