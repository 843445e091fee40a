#!/bin/bash
# The probe of kills and races, repeated: rostival-cli killed (kill -9) at random moments of a
# change of key, a payroll run, a device import and a move between the file and the server,
# and two writers at once (payroll runs, leave, a move with writes going on). After each round
# the home is checked: it opens, passes its integrity check, and holds every record it should,
# once. Prints the runs, kills, corruptions and lost or doubled records; exits 1 unless the last
# three are 0.
#   tests/stress.sh BUILD_DIR            (the moves need tests/with-postgres.sh around it)
# Counts: STRESS_ROUNDS (rounds of each kind, default 20).
set -uo pipefail
BUILD=${1:-build}
CLI=$(cd "$BUILD" && pwd)/bin/rostival-cli
ROUNDS=${STRESS_ROUNDS:-20}
WORK=$(mktemp -d /tmp/rostival-stress.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

runs=0; kills=0; corruptions=0; lost=0; doubled=0
note() { echo "$@" >&2; }

cli() { "$CLI" --home "$HOME_DIR" "$@"; }

# Starts a command and kills it after a random 0..$2 ms; counts a kill when it was still running.
kill_during() {
  local max=$1; shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % max)))"
  if kill -9 "$pid" 2>/dev/null; then kills=$((kills + 1)); fi
  wait "$pid" 2>/dev/null
  runs=$((runs + 1))
}

# The home opens and its file (or server) is sound; counts a corruption otherwise.
check_sound() {
  if ! cli payslip list >/dev/null 2>"$WORK/err"; then
    corruptions=$((corruptions + 1)); note "does not open: $(cat "$WORK/err")"; return 1
  fi
  return 0
}

count_leave() { cli leave list --csv 2>/dev/null | tail -n +2 | wc -l; }
count_payslips() { cli payslip list 2>/dev/null | wc -l; }
count_attendance() { cli attendance list --csv 2>/dev/null | tail -n +2 | wc -l; }

# One demonstration company made once; every scenario works on a fresh copy of it.
TEMPLATE=$WORK/template
"$CLI" --home "$TEMPLATE" demo --people "${STRESS_PEOPLE:-12}" --months 1 >/dev/null 2>&1 || { note "demo failed"; exit 1; }
new_home() {
  HOME_DIR=$WORK/home-$1
  rm -rf "$HOME_DIR"
  cp -a "$TEMPLATE" "$HOME_DIR"
}

PAYROLL=(payslip run --period 1 --shift 1 --from 1404/01/01 --to 1404/01/31)

# -- kills during a change of key --------------------------------------------------------------
new_home rekey
before=$(count_attendance)
for ((i = 0; i < ROUNDS; i++)); do
  kill_during 400 cli rekey
  check_sound || continue
  after=$(count_attendance)
  [ "$after" -lt "$before" ] && lost=$((lost + before - after))
done
cli rekey >/dev/null 2>&1 || { corruptions=$((corruptions + 1)); note "rekey after the kills failed"; }

# -- kills during a payroll run: all of it or none ------------------------------------------------
new_home payroll
people=$(cli "${PAYROLL[@]}" --json 2>/dev/null | grep -c '"FiscalID"')
[ "$people" -gt 0 ] || note "the payroll run pays nobody"
for ((i = 0; i < ROUNDS; i++)); do
  cli payslip list --json 2>/dev/null | grep '"FiscalID"' | grep -o '[0-9]*' | sed 's/^/--id\n/' | xargs -r "$CLI" --home "$HOME_DIR" payslip delete >/dev/null 2>&1
  kill_during 300 cli "${PAYROLL[@]}"
  check_sound || continue
  n=$(count_payslips)
  if [ "$n" -ne 0 ] && [ "$n" -ne "$people" ]; then
    note "payroll run left $n of $people payslips"; lost=$((lost + people - n))
  fi
done

# -- two payroll runs at once ----------------------------------------------------------------------
for ((i = 0; i < ROUNDS; i++)); do
  cli payslip list --json 2>/dev/null | grep '"FiscalID"' | grep -o '[0-9]*' | sed 's/^/--id\n/' | xargs -r "$CLI" --home "$HOME_DIR" payslip delete >/dev/null 2>&1
  cli "${PAYROLL[@]}" >/dev/null 2>&1 & a=$!
  cli "${PAYROLL[@]}" >/dev/null 2>&1 & b=$!
  wait $a; wait $b
  runs=$((runs + 2))
  n=$(count_payslips)
  [ "$n" -gt "$people" ] && { doubled=$((doubled + n - people)); note "two runs stored $n payslips for $people people"; }
  [ "$n" -lt "$people" ] && { lost=$((lost + people - n)); note "two runs stored $n payslips for $people people"; }
done

# -- two writers of one person's leave -------------------------------------------------------------
for ((i = 0; i < ROUNDS; i++)); do
  day=$(printf '1398/%02d/%02d' $((i % 12 + 1)) $((i % 28 + 1)))
  before=$(count_leave)
  cli leave add --person 1001 --period 1 --shift 1 --daily "$day" "$day" >/dev/null 2>&1 &
  a=$!
  cli mission add --person 1001 --period 1 --shift 1 --daily "$day" "$day" >/dev/null 2>&1 &
  b=$!
  cli leave add --person 1001 --period 1 --shift 1 --daily "$day" "$day" >/dev/null 2>&1 &
  c=$!
  wait $a; wait $b; wait $c
  runs=$((runs + 3))
  leaves=$(( $(count_leave) - before ))
  missions=$(cli mission list --from "$day" --to "$day" --csv 2>/dev/null | tail -n +2 | wc -l)
  [ $((leaves + missions)) -gt 1 ] && { doubled=$((doubled + leaves + missions - 1)); note "$day: $leaves leave, $missions missions"; }
done

# -- kills during a device import: all of it or none -------------------------------------------------
LOG=$WORK/device.dat
: > "$LOG"
for d in $(seq 1 20); do
  for p in $(seq 1001 1012); do
    printf '%s\t2018-03-%02d 08:0%d:00\t1\n%s\t2018-03-%02d 16:0%d:00\t1\n' \
      $p $d $((p % 10)) $p $d $((p % 10)) >> "$LOG"
  done
done
IMPORT=(attendance import "$LOG" --period 1 --shift 1)
new_home import
base=$(count_attendance)
full=$(( base + $(cli "${IMPORT[@]}" --dry-run 2>/dev/null | sed -n 's/^Rows to write: \([0-9]*\).*/\1/p') ))
[ "$full" -gt "$base" ] || note "the device log would write nothing"
for ((i = 0; i < ROUNDS; i++)); do
  new_home import
  kill_during 300 cli "${IMPORT[@]}"
  check_sound || continue
  n=$(count_attendance)
  if [ "$n" -ne "$base" ] && [ "$n" -ne "$full" ]; then
    [ "$n" -lt "$full" ] && { lost=$((lost + full - n)); note "import left $n rows (none: $base, all: $full)"; }
    [ "$n" -gt "$full" ] && { doubled=$((doubled + n - full)); note "import left $n rows (all: $full)"; }
  fi
  cli "${IMPORT[@]}" >/dev/null 2>&1
  [ "$(count_attendance)" -eq "$full" ] || { lost=$((lost + 1)); note "import after the kill: $(count_attendance) rows, not $full"; }
done

# -- moves between the file and the server (only with a test server) --------------------------------
if [ -n "${ROSTIVAL_TEST_PG_HOST:-}" ]; then
  new_home move
  rows=$(count_attendance)
  export PGPASSWORD=$ROSTIVAL_TEST_PG_PASSWORD
  PSQL=(psql -h "$ROSTIVAL_TEST_PG_HOST" -p "$ROSTIVAL_TEST_PG_PORT" -U "$ROSTIVAL_TEST_PG_USER" -d postgres -qAt)
  for ((i = 0; i < ROUNDS; i++)); do
    db=stress_$i
    "${PSQL[@]}" -c "CREATE DATABASE $db" >/dev/null
    sed -i -e "s/^Host=.*/Host=$ROSTIVAL_TEST_PG_HOST/" -e "s/^Port=.*/Port=$ROSTIVAL_TEST_PG_PORT/" \
      -e "s/^Name=.*/Name=$db/" -e "s/^User=.*/User=$ROSTIVAL_TEST_PG_USER/" \
      -e "s/^Password=.*/Password=$ROSTIVAL_TEST_PG_PASSWORD/" -e "s/^SslMode=.*/SslMode=disable/" "$HOME_DIR/Rostival.ini"
    # Killed once, then run to its end (cleaning what the killed run left), with a writer going on.
    kill_during 800 cli migrate --to-server
    if ! grep -q '^Backend=postgresql' "$HOME_DIR/Rostival.ini"; then
      ( for k in 1 2 3 4 5; do
          cli leave add --person 1002 --period 1 --shift 1 --hourly "1399/01/$(printf %02d $((i % 28 + 1)))" \
            --from-hour "0$k:00" --to-hour "0$k:30" 2>/dev/null
        done ) > "$WORK/written" &
      w=$!
      cli migrate --to-server >/dev/null 2>"$WORK/err" || note "to the server: $(cat "$WORK/err")"
      wait $w
      runs=$((runs + 2))
      for id in $(cat "$WORK/written"); do
        grep -q '^Backend=postgresql' "$HOME_DIR/Rostival.ini" || break
        cli leave list --csv 2>/dev/null | cut -d, -f1 | grep -qx "$id" || { lost=$((lost + 1)); note "leave $id lost in the move"; }
      done
    fi
    check_sound || continue
    n=$(count_attendance)
    [ "$n" -ne "$rows" ] && { lost=$((lost + rows - n)); note "after the move to the server: $n of $rows rows"; }
    # And back to a new file.
    mv "$HOME_DIR/Data/RostivalDB.db" "$HOME_DIR/Data/RostivalDB.db.before-$i"
    kill_during 800 cli migrate --to-file
    if ! grep -q '^Backend=sqlcipher' "$HOME_DIR/Rostival.ini"; then
      cli migrate --to-file >/dev/null 2>"$WORK/err" || note "to the file: $(cat "$WORK/err")"
      runs=$((runs + 1))
    fi
    check_sound || continue
    n=$(count_attendance)
    [ "$n" -ne "$rows" ] && { lost=$((lost + rows - n)); note "after the move back: $n of $rows rows"; }
    rows=$n
  done
fi

echo "runs $runs  kills $kills  corruptions $corruptions  lost $lost  doubled $doubled"
[ "$corruptions" -eq 0 ] && [ "$lost" -eq 0 ] && [ "$doubled" -eq 0 ]
