#!/usr/bin/env bash
# Runs the game: in a window when there is a display, otherwise the bot plays one mission headless
# from the saved progress and the summary is printed.
set -euo pipefail
exe="$1"; shift
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
else
  echo "run-game: no display; the bot plays a mission headless"
  exec "$exe" --headless --bot --missions 1 --summary "$@"
fi
