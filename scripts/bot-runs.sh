#!/usr/bin/env bash
# Plays each listed mission once per seed with the bot, headless, from a fresh data folder, and
# counts the results (EXTRA_ARGS adds options).  usage: scripts/bot-runs.sh EXE "1 2 5" FIRST_SEED LAST_SEED [SKILL] [JOBS]
set -euo pipefail
exe="$1"; missions="$2"; first="$3"; last="$4"; skill="${5:-0.8}"; jobs="${6:-4}"
out="$(mktemp -d)"
run() {
  local m="$1" s="$2"
  local d="$out/m$m-s$s"
  mkdir -p "$d"
  "$exe" --headless --bot --bot-skill "$skill" --missions 1 --mission-cycle "$m" --seed "$s" \
    --data-dir "$d" --summary --max-seconds 900 ${EXTRA_ARGS:-} > "$d/log.txt" 2>&1 || true
  local row
  row=$(tail -n 1 "$d/log.txt" | /usr/bin/python3 -c 'import json,sys
try:
  j=json.loads(sys.stdin.read()); r=j["missions"][0] if j["missions"] else {"result":"none","kills":0,"head_shots":0,"seconds":0}
  print(r["result"], r["kills"], r["head_shots"], round(r["seconds"],1), "protected_hit", r.get("protected_hit",0))
except Exception: print("crashed 0 0 0")')
  echo "mission $m seed $s $row"
}
export -f run; export exe skill out EXTRA_ARGS
for m in $missions; do for s in $(seq "$first" "$last"); do echo "$m $s"; done; done |
  xargs -P "$jobs" -n 2 bash -c 'run "$0" "$1"' | sort -k2,2n -k4,4n | tee "$out/results.txt"
echo "== completed per mission"
for m in $missions; do
  echo "mission $m: $(grep -c "^mission $m .* completed" "$out/results.txt" || true) of $(grep -c "^mission $m " "$out/results.txt")"
done
echo "logs in $out"
