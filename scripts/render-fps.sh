#!/usr/bin/env bash
# Frames per second of the demo scene at 1280 x 720 under Xvfb's software renderer.
# Usage: scripts/render-fps.sh [build-dir]   (default build/release)
set -euo pipefail
dir="${1:-build/release}"
exec xvfb-run -a -s "-screen 0 1280x720x24" "$dir/bench/scopeline-microbench-render" "${@:2}"
