#!/usr/bin/env bash
# Kills headless bot campaigns with SIGKILL at random moments and checks what each kill leaves.
# LANES lanes run side by side, each with a data folder that carries over from kill to kill.
# After every kill:
#   integrity  PRAGMA integrity_check of a copy of the store (with its log) answers "ok";
#   start      the run was still alive when killed, and logged no "Error: " line (and, after
#              the last kill, a short run ends cleanly);
#   progress   the saved (level, mission) is not behind what the last analytics line reports
#              (the store commits before the analytics flush, so no line is ever ahead of it);
#              with SOAK_CYCLE the next mission of the cycle may follow a claim or a failure,
#              and a restarted run begins the cycle anew (so only the level is held to it).
# Prints a table per lane and in total; exits non-zero on any failure.
#   scripts/crash-soak.sh build/release/app/scopeline 1000 5
#   SOAK_MIN=0.2 SOAK_MAX=20 SOAK_SEED=1 scripts/crash-soak.sh EXE KILLS [LANES]
#   SOAK_CYCLE=1,2,5 ...   # the campaign replays these missions (--mission-cycle) instead of
#                          # playing the saved progress in order
set -uo pipefail

exe=${1:?usage: crash-soak.sh EXE KILLS [LANES]}
kills=${2:?usage: crash-soak.sh EXE KILLS [LANES]}
lanes=${3:-5}
min=${SOAK_MIN:-0.2}   # seconds before a kill, at least
max=${SOAK_MAX:-20}    # and at most
seed=${SOAK_SEED:-1}
cycle=${SOAK_CYCLE:-}
cycle_args=()
[ -n "$cycle" ] && cycle_args=(--mission-cycle "$cycle")
out=$(mktemp -d /tmp/scopeline-soak-XXXXXX)

# One check after a kill: prints "integrity_ok progress_ok level mission completes detail".
check() {
  python3 - "$1" "$cycle" <<'PY'
import json, os, shutil, sqlite3, sys, tempfile
data = sys.argv[1]
cycle = [int(m) for m in sys.argv[2].split(",")] if sys.argv[2] else []
store = os.path.join(data, "prefs.db")
tmp = tempfile.mkdtemp()
try:
    integrity, level, mission, detail = "ok", None, None, ""
    if os.path.exists(store):
        for suffix in ("", "-wal"):
            if os.path.exists(store + suffix):
                shutil.copy(store + suffix, os.path.join(tmp, "prefs.db" + suffix))
        try:
            db = sqlite3.connect(os.path.join(tmp, "prefs.db"))
            integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
            rows = dict(db.execute("SELECT key, value FROM prefs WHERE kind = 1 AND key IN "
                                   "('Level', 'MissionCountCount')").fetchall())
            level, mission = rows.get("Level"), rows.get("MissionCountCount")
            db.close()
        except sqlite3.Error as e:
            integrity = "error: %s" % e
    # What the analytics report, line by line: (level, mission) after each event.
    implied, lvl, last_complete, completes, last_start, ended = None, 1, None, 0, None, False
    path = os.path.join(data, "analytics.jsonl")
    if os.path.exists(path):
        for line in open(path, encoding="utf-8", errors="replace"):
            try:
                p = json.loads(line)["params"]
            except (ValueError, KeyError):
                detail = "a broken analytics line"
                continue
            kind, item = p.get("content_type", ""), p.get("item_id", "")
            if kind in ("LevelStart", "MissionComplete", "MissionFailed"):
                n = int(item.split()[-1])
                implied = (lvl, n)
                if kind == "LevelStart":
                    last_start, ended = n, False
                if kind == "MissionComplete":
                    last_complete, completes = n, completes + 1
                ended = kind == "MissionFailed"
            elif kind == "Level" and last_complete is not None:
                new = int(item.split()[-1])
                implied = (new, 1 if new > lvl else last_complete + 1)
                lvl, last_complete, ended = new, None, True
    progress = "ok"
    if implied is not None:
        have = (level or 0, mission or 0)
        # With a cycle, a load of the game scene saves the cycle's next mission (after a claim or
        # a failure) or, in the run started after a kill, its first.
        allowed = set()
        if cycle:
            allowed.add((implied[0], cycle[0]))
            if ended and last_start in cycle:
                allowed.add((implied[0], cycle[(cycle.index(last_start) + 1) % len(cycle)]))
        if have < implied and have not in allowed:
            progress = "behind"
            detail = "saved %s, analytics %s" % (have, implied)
    print(integrity.replace(" ", "_"), progress, level, mission, completes, detail.replace(" ", "_") or "-")
finally:
    shutil.rmtree(tmp)
PY
}

lane() {
  local n=$1 quota=$2
  local dir="$out/lane$n" data="$out/lane$n/data"
  mkdir -p "$data"
  RANDOM=$((seed * 1000 + n))
  local bad_integrity=0 bad_start=0 bad_progress=0 done_kills=0 last=""
  for ((k = 1; k <= quota; k++)); do
    local log="$dir/run$k.log"
    local wait
    wait=$(awk -v a="$min" -v b="$max" -v r="$RANDOM" -v s="$RANDOM" \
      'BEGIN { printf "%.3f", a + (b - a) * (r * 32768 + s) / 1073741824 }')
    "$exe" --headless --bot --missions 100000 --seed $((seed * 100000 + n * 1000 + k)) "${cycle_args[@]}" \
      --data-dir "$data" >"$log" 2>&1 &
    local pid=$!
    sleep "$wait"
    if kill -0 "$pid" 2>/dev/null; then
      kill -9 "$pid"
      wait "$pid" 2>/dev/null
    else
      wait "$pid"
      echo "lane $n kill $k: the run ended by itself (exit $?) before the kill at ${wait}s" >>"$out/failures.txt"
      bad_start=$((bad_start + 1))
    fi
    if grep -q "^Error: " "$log"; then
      echo "lane $n kill $k: $(grep -m1 '^Error: ' "$log")" >>"$out/failures.txt"
      bad_start=$((bad_start + 1))
    fi
    read -r integrity progress level mission completes detail <<<"$(check "$data")"
    if [ "$integrity" != "ok" ]; then
      echo "lane $n kill $k: integrity $integrity" >>"$out/failures.txt"
      bad_integrity=$((bad_integrity + 1))
    fi
    if [ "$progress" != "ok" ]; then
      echo "lane $n kill $k: progress $progress ($detail)" >>"$out/failures.txt"
      bad_progress=$((bad_progress + 1))
    fi
    done_kills=$k
    last="$level $mission $completes"
    rm -f "$log"
  done
  # The last kill's restart: a short run that must end cleanly.
  if ! "$exe" --headless --bot --missions 100000 --max-seconds 10 "${cycle_args[@]}" --data-dir "$data" \
    >"$dir/last.log" 2>&1 ||
    grep -q "^Error: " "$dir/last.log"; then
    echo "lane $n restart after the last kill: $(grep -m1 '^Error: ' "$dir/last.log" || echo 'exit non-zero')" \
      >>"$out/failures.txt"
    bad_start=$((bad_start + 1))
  fi
  echo "$n $done_kills $bad_integrity $bad_start $bad_progress $last" >"$dir/result"
}

per=$((kills / lanes))
extra=$((kills % lanes))
for ((n = 1; n <= lanes; n++)); do
  lane "$n" $((per + (n <= extra ? 1 : 0))) &
done
wait

printf '%-6s %7s %17s %16s %14s %7s %9s %11s\n' lane kills integrity_fails start_failures regressions level mission completed
total=(0 0 0 0 0)
for ((n = 1; n <= lanes; n++)); do
  read -r l k i s p lv ms c <"$out/lane$n/result"
  printf '%-6s %7s %17s %16s %14s %7s %9s %11s\n' "$l" "$k" "$i" "$s" "$p" "$lv" "$ms" "$c"
  total=($((total[0] + k)) $((total[1] + i)) $((total[2] + s)) $((total[3] + p)) $((total[4] + c)))
done
printf '%-6s %7s %17s %16s %14s %7s %9s %11s\n' total "${total[0]}" "${total[1]}" "${total[2]}" "${total[3]}" "" "" "${total[4]}"
if [ -s "$out/failures.txt" ]; then
  echo "failures (also in $out/failures.txt):"
  head -n 20 "$out/failures.txt"
  exit 1
fi
rm -rf "$out"
