#!/usr/bin/env bash
# Runs every benchmark of a build folder.
set -euo pipefail
dir="$1"
for b in "$dir"/bench/scopeline-microbench-*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
