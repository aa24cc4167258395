#!/usr/bin/env bash
# Runs the game: in a window when there is a display, otherwise a headless run that prints its summary.
set -euo pipefail
exe="$1"; shift
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
else
  echo "run-game: no display; running headless"
  exec "$exe" --headless --max-seconds 20 --summary "$@"
fi
