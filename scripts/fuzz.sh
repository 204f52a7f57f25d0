#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one fuzz target (or all of them) for longer than CI does, growing its corpus.
#   scripts/fuzz.sh                 # every target, 300 s each
#   scripts/fuzz.sh level 3600      # the level reader for an hour
# Builds build-fuzz first (clang, libFuzzer, address and undefined sanitizers). A
# crash leaves its input in build-fuzz/fuzz/artifacts/; replay it with
#   build-fuzz/fuzz/fuzz_<target> build-fuzz/fuzz/artifacts/<file>
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(bitmap wave level level_play highscore)
if [ $# -ge 1 ] && [ "$1" != all ]; then targets=("$1"); fi
seconds=${2:-300}
build=${KNODDEL_FUZZ_BUILD:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKNODDEL_FUZZ=ON -DKNODDEL_TESTS=OFF -DKNODDEL_BENCH=OFF >/dev/null
cmake --build "$build" --target knoddel_fuzz
dir=$(cd "$build/fuzz" && pwd)
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
for t in "${targets[@]}"; do
  [ -x "$dir/fuzz_$t" ] || { echo "no fuzz target $t"; status=1; continue; }
  echo "== fuzz_$t for $seconds s"
  "$dir/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dir/artifacts/$t-" \
    "$dir/grown/$t" "$dir/seeds/${t%_play}" || status=1
done
exit $status
