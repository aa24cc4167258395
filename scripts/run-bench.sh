#!/usr/bin/env bash
# Runs every benchmark of a build folder.
set -euo pipefail
dir="$1"
for b in "$dir"/bench/scopeline-microbench-*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
echo "== scopeline-bench"
"$dir"/bench/scopeline-bench --out bench/results.json
/usr/bin/python3 "$(dirname "$0")/plot-bench.py" bench/results.json bench/frame_times.png
