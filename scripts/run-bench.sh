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
# With Xvfb at hand, the windowed mission runs too (the software renderer's frame rate).
if command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1280x720x24" "$dir"/bench/scopeline-bench --out bench/results.json --render
else
  "$dir"/bench/scopeline-bench --out bench/results.json
fi
/usr/bin/python3 "$(dirname "$0")/plot-bench.py" bench/results.json bench/frame_times.png
