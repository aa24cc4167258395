#!/usr/bin/env bash
# Feeds the game every kind of bad file and option it reads and checks what each case must do:
# the exit code, the line that names the file, address or option and the reason, and the saved
# values that must stay. Prints a table of cases; exits non-zero when any case fails.
#   scripts/bad-inputs.sh build/release/app/scopeline
#   scripts/bad-inputs.sh build/asan/app/scopeline      # the same cases under the sanitizers
set -uo pipefail
cd "$(dirname "$0")/.."

exe=$(realpath "${1:?usage: bad-inputs.sh EXE}")
content=$(realpath content)
work=$(mktemp -d /tmp/scopeline-bad-XXXXXX)
seconds=${BAD_SECONDS:-3}  # game seconds of each run
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

results=()
failures=0
name="" must="" dir="" out="" code=0 problems=()

# begin NAME MUST: a case and what must happen in it; its files go in $dir.
begin() {
  name=$1
  must=$2
  dir="$work/case${#results[@]}"
  mkdir -p "$dir/data"
  problems=()
}

# run ARGS...: the game, headless, on the case's data folder (data_dir= another), for a few game
# seconds.
run() {
  local limit=(--max-seconds "$seconds")
  [[ " $* " == *" --max-seconds "* ]] && limit=()
  timeout 300 "$exe" --headless --data-dir "${data_dir:-$dir/data}" "${limit[@]}" "$@" >"$dir/out.txt" 2>&1
  code=$?
  out="$dir/out.txt"
}

# The checks of a case; each failing one is noted.
exits() { [ "$code" -eq "$1" ] || problems+=("exit $code, not $1"); }
says() { grep -qF -- "$1" "$out" || problems+=("no line with: $1"); }
never() { ! grep -qF -- "$1" "$out" || problems+=("a line with: $1"); }
lines() {  # lines PATTERN N: exactly N lines match the fixed text
  local n
  n=$(grep -cF -- "$1" "$out")
  [ "$n" -eq "$2" ] || problems+=("$n lines with: $1 (not $2)")
}
sane() {  # no crash, sanitizer report or unexpected error line beyond what the case allows
  grep -qE "AddressSanitizer|LeakSanitizer|runtime error:|terminate called|Segmentation" "$out" &&
    problems+=("sanitizer or crash: $(grep -m1 -E 'AddressSanitizer|LeakSanitizer|runtime error:|terminate called|Segmentation' "$out")")
  [ "$code" -ge 124 ] && problems+=("killed or timed out (exit $code)")
  return 0
}
stored() {  # stored KEY VALUE: the store's file holds VALUE for KEY
  local v
  v=$(sqlite3 "$dir/data/prefs.db" "SELECT value FROM prefs WHERE key = '$1'" 2>&1)
  [ "$v" = "$2" ] || problems+=("store $1 = '$v', not '$2'")
}
aside() {  # aside PATTERN: a file beside the store moved aside
  compgen -G "$dir/data/$1" >/dev/null || problems+=("nothing moved aside as $1")
}

end() {
  sane
  local result="pass"
  if [ ${#problems[@]} -gt 0 ]; then
    result="FAIL: ${problems[*]}"
    failures=$((failures + 1))
    { echo "== $name"; cat "$out"; } >>"$work/failed-output.txt"
  fi
  results+=("$name|$must|$result")
}

# A copy of the content folder for a case to break.
content_copy() {
  cp -r "$content" "$dir/content"
  echo "$dir/content"
}

patch_json() {  # patch_json FILE PYTHON: edits the JSON file with a Python expression on `d`
  python3 - "$1" "$2" <<'PY'
import json, sys
path, code = sys.argv[1], sys.argv[2]
d = json.load(open(path))
exec(code)
json.dump(d, open(path, "w"), indent=1)
PY
}

# ---- remote configuration ------------------------------------------------------------------
remote() {  # remote NAME TEXT MUST PATTERN SAVED: a document with TEXT; SAVED: the saved ads period
  begin "remote config: $1" "$3"
  printf '%s' "$2" >"$dir/rc.json"
  run --remote-config "file://$dir/rc.json"
  exits 0
  says "$4"
  stored AdsPeriod_firebase "$5"  # the first-run 2 or the in-app default 4; never the bad value
  end
}
begin "remote config: missing" "a warning names the address; play goes on; first-run values kept"
run --remote-config "file://$dir/none.json"
exits 0; says "Warning: Fetch encountered an error. file://$dir/none.json: "; stored AdsPeriod_firebase 2
stored AddTimeM3_firebase 16.0; end
remote "malformed" '{"ads_period": 9,' "a warning names the file and the JSON error; values kept" \
  "malformed JSON" 2
remote "wrong type" '{"ads_period": "four"}' "a warning names the key and both types; values kept" \
  '"ads_period" is string, expected int' 2
remote "number beyond a double" '{"gun_shot_error_rate": 1e400}' "a warning, not a crash; values kept" \
  "a number beyond the range of a double" 2
remote "huge integer" '{"ads_period": 99999999999}' "a warning names the key, value and range; value kept" \
  '"ads_period" is 99999999999, outside [0, 10000]; keeping 4' 4
remote "negative time" '{"add_time_m3": -16}' "a warning names the key, value and range; value kept" \
  '"add_time_m3" is -16, outside [0, 3600]; keeping 16.1' 4
begin "remote config: 10 MB document" "a warning says it is too large; values kept"
python3 -c "import json; print(json.dumps({'turkce_metin': 'x' * 10_000_000}))" >"$dir/rc.json"
run --remote-config "file://$dir/rc.json"
exits 0; says "larger than 1048576 bytes"; stored AdsPeriod_firebase 2; end
begin "remote config: unreachable http://127.0.0.1:9/" "a warning names the address and the refusal; play goes on"
run --remote-config "http://127.0.0.1:9/"
exits 0; says "Fetch encountered an error. http://127.0.0.1:9/: "; stored AdsPeriod_firebase 2; end
begin "remote config: other scheme" "a warning says the scheme is not read"
run --remote-config "ftp://127.0.0.1/rc.json"
exits 0; says 'unsupported address scheme "ftp"'; end

# ---- ad settings ---------------------------------------------------------------------------
ads() {  # ads NAME TEXT PATTERN
  begin "ad settings: $1" "exit 2 with a line naming the file and the fault"
  printf '%s' "$2" >"$dir/ads.json"
  run --ads "$dir/ads.json"
  exits 2
  says "$dir/ads.json"
  says "$3"
  end
}
begin "ad settings: missing" "exit 2 with a line naming the file"
run --ads "$dir/none.json"
exits 2; says "cannot open $dir/none.json"; end
ads "malformed" '{"primary": {' "malformed JSON"
ads "wrong type" '{"primary": {"fillRate": "high"}}' "primary.fillRate: expected a number"
ads "out of range" '{"fallback": {"showSeconds": 0}}' "fallback.showSeconds: out of range"
ads "number beyond a double" '{"primary": {"rewardAmount": 1e400}}' "a number beyond the range of a double"
ads "unknown key" '{"primary": {"fillrate": 0.5}}' "primary.fillrate: unknown setting"

# ---- input scripts -------------------------------------------------------------------------
script() {  # script NAME TEXT PATTERN
  begin "input script: $1" "exit 2 with a line naming the file and the step"
  printf '%s' "$2" >"$dir/input.json"
  run --input-script "$dir/input.json"
  exits 2
  says "$dir/input.json: input script"
  says "$3"
  end
}
begin "input script: missing" "exit 2 naming the option"
run --input-script "$dir/none.json"
exits 2; says "--input-script"; end
script "malformed" '{"steps": [' "malformed JSON"
script "down is a string" '{"steps": [{"frame": 1, "button": "Fire1", "down": "yes"}]}' \
  'step 0: "down" must be true or false'
script "phase is a number" '{"steps": [{"frame": 1, "touch": 0, "phase": 2, "position": [1, 2]}]}' \
  'step 0: "phase" must be a name'
script "frame beyond a double" '{"steps": [{"frame": 1e400, "press": "W"}]}' "malformed JSON"
script "frame beyond an int" '{"steps": [{"frame": 4294967296, "press": "W"}]}' 'step 0: "frame" must be within'
script "axis value beyond a float" '{"steps": [{"axis": "Mouse X", "value": 1e39}]}' 'step 0: "value" must be within'
script "unknown key" '{"steps": [{"frame": 1, "press": "Mouse9"}]}' 'step 0: unknown key "Mouse9"'

# ---- content -------------------------------------------------------------------------------
scene_case() {  # scene_case NAME MUST PATTERN...: after the case's content is broken
  run --content "$dir/content" --scene Game
  exits 1
  says 'the scene "Game" could not be loaded'
  for p in "$@"; do says "$p"; done
  end
}
begin "content: truncated scene" "exit 1; the error names the file and where the JSON ends"
c=$(content_copy); head -c 40000 "$content/scenes/Game.json" >"$c/scenes/Game.json"
scene_case "$c/scenes/Game.json: malformed JSON"
begin "content: template cycle" "exit 1; the error names the template and the cycle"
c=$(content_copy); patch_json "$c/prefabs/KillCamera.json" \
  'd.setdefault("children", []).append({"template": "prefabs/KillCamera.json"})'
scene_case 'template "prefabs/KillCamera.json" includes itself'
begin "content: missing template" "exit 1; the error names the scene, the object and the path"
c=$(content_copy); sed -i 's#"prefabs/KillCamera.json"#"prefabs/NoSuchCamera.json"#' "$c/scenes/Game.json"
scene_case "$c/scenes/Game.json" '"prefabs/NoSuchCamera.json"'
begin "content: missing object" "exit 1; the error names the file, the object path and the reference"
c=$(content_copy); patch_json "$c/prefabs/KillCamera.json" \
  'next(x for x in d["components"] if x["type"] == "KillCamera")["fields"]["targetFieldOfView"] = "noSuchFitter"'
scene_case "$c/prefabs/KillCamera.json: /Kill Camera" "noSuchFitter"
begin "content: a number as a string" "exit 1; the error names the file, the object path and the field"
c=$(content_copy); patch_json "$c/prefabs/KillCamera.json" \
  'next(x for x in d["components"] if x["type"] == "Camera")["fields"]["fieldOfView"] = "50"'
scene_case "$c/prefabs/KillCamera.json: /Kill Camera" "fieldOfView"
begin "content: truncated AI state" "exit 1; the error names the state file"
c=$(content_copy); head -c 200 "$content/ai/states/Patrol.json" >"$c/ai/states/Patrol.json"
scene_case "$c/ai/states/Patrol.json: malformed JSON"
begin "content: animator number beyond a double" "exit 0; one error names the file and the number; play goes on"
c=$(content_copy); sed -i '0,/"length": [0-9.]*/s//"length": 1e400/' "$c/animators/soldier.json"
run --content "$c" --scene Game
exits 0; lines "Error: " 1; says "Error: $c/animators/soldier.json: not valid JSON"; says "1e400"; end
begin "content: no such scene" "exit 1; the error names the scene"
run --scene NoSuchScene
exits 1; says "NoSuchScene.json: not found"; says 'the scene "NoSuchScene" could not be loaded'; end

# ---- options -------------------------------------------------------------------------------
option() {  # option ARGS PATTERN
  begin "option: $1" "exit 2 with a line naming the option and what is wrong; nothing runs"
  # shellcheck disable=SC2086
  run $1
  exits 2
  says "$2"
  [ ! -e "$dir/data/prefs.db" ] || problems+=("the game ran")
  end
}
option "--max-seconds nan" '--max-seconds: "nan" is not a number'
option "--frame-time nan" '--frame-time: "nan" is not a number'
option "--bot-skill nan" '--bot-skill: "nan" is not a number'
option "--mission-timeout nan" '--mission-timeout: "nan" is not a number'
option "--seed 18446744073709551616" "--seed: 18446744073709551616 does not fit 64 bits"
option "--seed -1" '--seed: "-1" is not a whole number of 0 or more'
option "--mission-cycle 1,,2" '--mission-cycle: item 2 of "1,,2" is empty'
option "--mission 0" "--mission: 0 is outside 1 to 8"
option "--setting look-hip=nan" '--setting look-hip=nan: look-hip takes a number from'
option "--setting difficulty=brutal" '--setting difficulty=brutal: difficulty takes'
option "--setting nosuch=1" 'no setting is called "nosuch"'
option "--width 1e3" '--width: "1e3" is not a whole number'
option "--content /nonexistent" "--content"
option "--language Klingon" 'unknown language "Klingon"'
option "--log /nonexistent/dir/x.log" "cannot open log file /nonexistent/dir/x.log"

# ---- data folders and the store ------------------------------------------------------------
store_file() {  # store_file NAME MUST PYTHON-MAKER PATTERN [ASIDE]
  begin "store: $1" "$2"
  python3 - "$dir/data/prefs.db" <<PY
import sqlite3, sys, random, os
path = sys.argv[1]
$3
PY
  run
  exits 0
  says "$4"
  lines "Error: " "${6:-1}"
  [ -n "${5:-}" ] && aside "$5"
  stored FIRSTTIMEOPENING 0  # the fresh store saves
  end
}
T="db = sqlite3.connect(path); db.execute('CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID')"
store_file "random bytes" "one error names the file and where it went; a fresh store saves" \
  "random.seed(1); open(path, 'wb').write(bytes(random.getrandbits(8) for _ in range(8192)))" \
  "is corrupt or not a database" "prefs.db.corrupt-*"
store_file "zeroed header" "one error; moved aside; a fresh store saves" \
  "$T; db.execute(\"INSERT INTO prefs VALUES ('Gold', 1, 5)\"); db.commit(); db.close(); b = bytearray(open(path, 'rb').read()); b[:100] = bytes(100); open(path, 'wb').write(b)" \
  "is corrupt or not a database" "prefs.db.corrupt-*"
store_file "cut short" "one error; moved aside; a fresh store saves" \
  "$T; db.execute(\"INSERT INTO prefs VALUES ('Gold', 1, 5)\"); db.commit(); db.close(); b = open(path, 'rb').read(); open(path, 'wb').write(b[:300])" \
  "less than one page of a store" "prefs.db.corrupt-*"
store_file "another shape" "one error says it is no store of the game; moved aside" \
  "db = sqlite3.connect(path); db.execute('CREATE TABLE prefs (key INTEGER PRIMARY KEY, kind, value)'); db.commit()" \
  "is not a store of this game" "prefs.db.corrupt-*"
store_file "a view called prefs" "one error; moved aside" \
  "db = sqlite3.connect(path); db.execute('CREATE TABLE t (key, kind, value)'); db.execute('CREATE VIEW prefs AS SELECT * FROM t'); db.commit()" \
  'it holds the table "t"' "prefs.db.corrupt-*"
store_file "garbage log" "one error names the log; it goes aside; the store is kept" \
  "$T; db.execute(\"INSERT INTO prefs VALUES ('FIRSTTIMEOPENING', 1, 0)\"); db.commit(); db.close(); open(path + '-wal', 'wb').write(b'garbage' * 900)" \
  "prefs.db-wal cannot be the log of" "prefs.db.corrupt-*-wal"
store_file "stray log" "one error names the log; it goes aside" \
  "open(path + '-wal', 'wb').write(b'\\x37\\x7f\\x06\\x82' + bytes(4092))" \
  "there is no store beside it" "prefs.db.corrupt-*-wal"
store_file "values of the wrong kind" "one warning names them; they read as defaults; no error" \
  "$T; db.execute(\"INSERT INTO prefs VALUES ('Gold', 1, 'lots')\"); db.execute(\"INSERT INTO prefs VALUES ('LevelCount', 2, x'00')\"); db.commit()" \
  '2 saved values are not of the kind they were saved as' "" 0
begin "store: a folder where the file should be" "one error; the folder goes aside; a fresh store saves"
mkdir -p "$dir/data/prefs.db/inside"
run
exits 0; says "a folder or other non-file"; lines "Error: " 1; aside "prefs.db.corrupt-*"; stored FIRSTTIMEOPENING 0; end
begin "store: saved mission out of range" "one warning names the key, value and range; mission 1 plays"
python3 - "$dir/data/prefs.db" <<PY
import sqlite3, sys
path = sys.argv[1]
$T
for k, v in (("FIRSTTIMEOPENING", 0), ("FirstLogin", 1), ("_stage", 1), ("MissionCountCount", 99), ("Level", 1)):
    db.execute("INSERT INTO prefs VALUES (?, 1, ?)", (k, v))
db.execute("INSERT INTO prefs VALUES ('LevelCount', 2, 1400.0)")
db.commit()
PY
run --scene Game
exits 0; says 'Warning: Saved "MissionCountCount" is 99, outside [1, 8]; using 1'; stored MissionCountCount 1; end
begin "store: balance below zero" "one warning; reads as 0"
python3 - "$dir/data/prefs.db" <<PY
import sqlite3, sys
path = sys.argv[1]
$T
db.execute("INSERT INTO prefs VALUES ('cash', 1, -500)")
db.commit()
PY
run --scene Game
exits 0; says 'Warning: Saved "cash" is -500, outside [0, 2147483647]; using 0'; stored cash 0; end
begin "store: saved rifle and badge off their tables" "a warning names each; rifle 0 and no badge; play goes on"
python3 - "$dir/data/prefs.db" <<PY
import sqlite3, sys
path = sys.argv[1]
$T
for k, v in (("FIRSTTIMEOPENING", 0), ("FirstLogin", 1), ("_stage", 1), ("MissionCountCount", 1), ("Level", 1),
             ("_Eguipped", 99), ("_Eguipped_badge", -3)):
    db.execute("INSERT INTO prefs VALUES (?, 1, ?)", (k, v))
db.commit()
PY
run --scene Game
exits 0; lines "Error: " 0
says "the saved rifle 99 is not in the table of"; says "the saved badge -3 is not in the table of"; end
begin "data folder: missing" "it is made; no error; exit 0"
data_dir="$dir/new/deeper" run
exits 0; lines "Error: " 0
[ -f "$dir/new/deeper/prefs.db" ] || problems+=("no store in the new folder"); end
begin "data folder: a file where the folder should be" "one error; play goes on from memory; exit 0"
: >"$dir/file"
data_dir="$dir/file" run --analytics "$dir/events.jsonl"
exits 0; lines "Error: PlayerPrefs: cannot save settings" 1; end
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  begin "data folder: read-only" "one error for the store; play goes on; exit 0"
  chmod 0777 "$dir"; chmod 0555 "$dir/data"
  ( exec setpriv --reuid=65534 --regid=65534 --clear-groups timeout 300 "$exe" --headless --data-dir "$dir/data" \
      --analytics "$dir/events.jsonl" --max-seconds "$seconds" ) >"$dir/out.txt" 2>&1
  code=$?; out="$dir/out.txt"
  exits 0; lines "Error: PlayerPrefs: cannot save settings" 1; lines "Error: " 1; end
fi
begin "data folder: full disk, then space again" \
  "one error each for the store and the analytics; play goes on; both say they resumed; all saved at the stop"
# No file of the run may grow at first; after 4 s the limit goes, and a SIGTERM at 8 s stops the
# run as a quit does. Its output goes through a pipe, which no file limit stops.
exec 3> >(cat >"$dir/out.txt")
( trap '' XFSZ; ulimit -S -f 0; exec "$exe" --headless --bot --data-dir "$dir/data" --max-seconds 100000 ) >&3 2>&3 &
game=$!
exec 3>&-
sleep 4
prlimit --pid "$game" --fsize=unlimited
sleep 4
kill -TERM "$game"
wait "$game"
code=$?; out="$dir/out.txt"
sleep 1  # the pipe's last lines reach the file
exits 0
lines "Error: PlayerPrefs: cannot save settings" 1
lines "Error: Analytics: cannot write" 1
lines "Error: " 2
says "PlayerPrefs: saving settings to $dir/data/prefs.db resumed"
says "Analytics: writing $dir/data/analytics.jsonl resumed"
stored FIRSTTIMEOPENING 0
grep -q '"Start 1"' "$dir/data/analytics.jsonl" || problems+=("no mission start in the analytics")
end

# ---- the table -----------------------------------------------------------------------------
printf '%-48s | %-78s | %s\n' case "what must happen" result
for r in "${results[@]}"; do
  IFS='|' read -r n m x <<<"$r"
  printf '%-48s | %-78s | %s\n' "$n" "$m" "$x"
done
echo "${#results[@]} cases, $failures failed"
if [ "$failures" -gt 0 ]; then
  echo "output of the failed cases: $work/failed-output.txt"
  exit 1
fi
rm -rf "$work"
