#!/usr/bin/env bash
# Plays a long campaign with the bot, headless, from a fresh data folder, then checks the run: its
# exit status, no sanitizer error or leak report in its log, the saved store's integrity, and the
# resident memory after chosen missions and its spread from mission FLAT_FROM on (EXTRA_ARGS adds
# options; MISSION_CYCLE="1,2,5" replays those missions instead of the campaign).
# usage: scripts/bot-soak.sh EXE [MISSIONS=400] [SEED=1] [OUT=a new folder] [FLAT_FROM=50]
set -uo pipefail
exe="$1"; missions="${2:-400}"; seed="${3:-1}"; out="${4:-$(mktemp -d)}"; flat_from="${5:-50}"
mkdir -p "$out/data"
cycle=()
[ -n "${MISSION_CYCLE:-}" ] && cycle=(--mission-cycle "$MISSION_CYCLE")
# The sanitizers stop at their first report and say it in the log; leaks are reported at exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
start=$(date +%s)
# shellcheck disable=SC2086
"$exe" --headless --bot --missions "$missions" "${cycle[@]}" --seed "$seed" --data-dir "$out/data" --summary \
  --mission-timeout 900 ${EXTRA_ARGS:-} > "$out/log.txt" 2>&1
status=$?
echo "exit status $status after $(( $(date +%s) - start )) s; log in $out/log.txt"
failed=$(( status != 0 ))
if grep -nE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Undefined|Leak)" "$out/log.txt" | head -5; then
  echo "sanitizer report in the log"; failed=1
else
  echo "no sanitizer report"
fi
integrity=$(sqlite3 "$out/data/prefs.db" "PRAGMA integrity_check;" 2>&1)
echo "PRAGMA integrity_check: $integrity"
[ "$integrity" = ok ] || failed=1
# The mission lines the run logged as it went: they are there even when it did not reach its end.
FLAT_FROM="$flat_from" MISSIONS="$missions" /usr/bin/python3 - "$out/log.txt" <<'PY' || failed=1
import os, re, sys
line = re.compile(r"Mission (\d+) (completed|failed|unfinished)[^:]*:.*memory ([\d.]+) MB")
rows = [m.groups() for m in map(line.search, open(sys.argv[1], errors="replace")) if m]
total, flat_from = int(os.environ["MISSIONS"]), int(os.environ["FLAT_FROM"])
results = {}
for _, result, _ in rows:
    results[result] = results.get(result, 0) + 1
print("%d of %d missions played: %s" % (len(rows), total, ", ".join("%s %d" % kv for kv in sorted(results.items()))))
marks = sorted({1, *range(50, total + 1, 50), total} & set(range(1, len(rows) + 1)))
print("resident memory after mission: " + ", ".join("%d: %s MB" % (k, rows[k - 1][2]) for k in marks))
late = [float(mb) for _, _, mb in rows[flat_from - 1:]]
if late:
    print("from mission %d on: %.1f to %.1f MB, spread %.1f MB" % (flat_from, min(late), max(late), max(late) - min(late)))
sys.exit(0 if len(rows) == total else 1)
PY
exit "$failed"
