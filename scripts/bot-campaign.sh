#!/usr/bin/env bash
# Plays the campaign from a fresh install with the bot, headless: N missions in order from the
# saved progress. Keeps the summary in bench/campaign.json, prints the table of missions and
# draws bench/campaign.png (EXTRA_ARGS adds options).
# usage: scripts/bot-campaign.sh EXE [MISSIONS=32] [SEED=1] [SKILL=0.8]
set -euo pipefail
exe="$1"; missions="${2:-32}"; seed="${3:-1}"; skill="${4:-0.8}"
data="$(mktemp -d)"
"$exe" --headless --bot --bot-skill "$skill" --missions "$missions" --seed "$seed" --data-dir "$data" --summary \
  ${EXTRA_ARGS:-} > "$data/log.txt" 2>&1
tail -n 1 "$data/log.txt" > bench/campaign.json
/usr/bin/python3 "$(dirname "$0")/plot-campaign.py" bench/campaign.json bench/campaign.png
echo "log and store in $data"
