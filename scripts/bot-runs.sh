#!/usr/bin/env bash
# Plays each listed mission once per seed with the bot, headless, each from a fresh data folder,
# and prints a line per run and a table of the results per mission (EXTRA_ARGS adds options).
# usage: scripts/bot-runs.sh EXE "1 2 5" FIRST_SEED LAST_SEED [SKILL] [JOBS]
set -euo pipefail
exe="$1"; missions="$2"; first="$3"; last="$4"; skill="${5:-0.8}"; jobs="${6:-4}"
out="$(mktemp -d)"
run() {
  local m="$1" s="$2"
  local d="$out/m$m-s$s"
  mkdir -p "$d"
  "$exe" --headless --bot --bot-skill "$skill" --missions 1 --mission-cycle "$m" --seed "$s" \
    --data-dir "$d" --summary --max-seconds 900 ${EXTRA_ARGS:-} > "$d/log.txt" 2>&1 || true
  tail -n 1 "$d/log.txt" | M="$m" S="$s" /usr/bin/python3 -c 'import json, os, sys
try:
  rows = json.loads(sys.stdin.read())["missions"]
  r = rows[0] if rows else {"result": "none"}
except Exception:
  r = {"result": "crashed"}
r.update(mission=int(os.environ["M"]), seed=int(os.environ["S"]))
print(json.dumps(r))'
}
export -f run; export exe skill out EXTRA_ARGS
for m in $missions; do for s in $(seq "$first" "$last"); do echo "$m $s"; done; done |
  xargs -P "$jobs" -n 2 bash -c 'run "$0" "$1"' > "$out/results.jsonl"
SKILL="$skill" /usr/bin/python3 - "$out/results.jsonl" <<'PY'
import collections, json, os, statistics, sys
runs = sorted((json.loads(l) for l in open(sys.argv[1])), key=lambda r: (r["mission"], r["seed"]))
for r in runs:
    extra = " (%s)" % r["reason"] if r.get("reason") else ""
    print("mission %d seed %d %s%s %d kills %d head shots %.1f s protected hit %d" % (
        r["mission"], r["seed"], r["result"], extra, r.get("kills", 0), r.get("head_shots", 0),
        r.get("seconds", 0.0), r.get("protected_hit", 0)))
print()
print("skill %s, seeds %d-%d" % (os.environ["SKILL"], min(r["seed"] for r in runs), max(r["seed"] for r in runs)))
print("| mission | won | failed | unfinished | crashed | median s (won) | kills | head shots | protected hit | why failed |")
print("|---|---|---|---|---|---|---|---|---|---|")
for m in sorted({r["mission"] for r in runs}):
    rs = [r for r in runs if r["mission"] == m]
    count = collections.Counter(r["result"] for r in rs)
    won = [r["seconds"] for r in rs if r["result"] == "completed"]
    why = collections.Counter(r.get("reason", "?") for r in rs if r["result"] == "failed")
    print("| %d | %d/%d | %d | %d | %d | %s | %.1f | %.1f | %d | %s |" % (
        m, count["completed"], len(rs), count["failed"], count["unfinished"], count["crashed"] + count["none"],
        "%.0f" % statistics.median(won) if won else "-",
        statistics.mean(r.get("kills", 0) for r in rs), statistics.mean(r.get("head_shots", 0) for r in rs),
        sum(r.get("protected_hit", 0) for r in rs), ", ".join("%s ×%d" % kv for kv in why.most_common()) or "-"))
PY
echo "logs in $out"
