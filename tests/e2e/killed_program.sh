# A killed program never leaves a wrong index in use. SIGKILL during the
# start-up build of the indexes leaves the index being built unfinished
# (or not yet created) and the later ones missing; SIGKILL after an append
# leaves the changed indexes marked unfinished. Right after each kill no
# index the check finds fault with is one the program would still open
# (finished mark and the table's record count in its header); the next
# start rebuilds what it cannot use, reuses what it can, and after a
# normal end the check finds the catalogue consistent.
source "$(dirname "$0")/lib.sh"

ROWS=30000  # enough for a build of a few tenths of a second per index
DBF="$WORK/KAMBRI.DBF"

kill_program() {
  local pid
  pid=$(kambri_pid "$1") || fail "no program running in $1"
  kill -KILL "$pid"
  [ "$(wait_exit "$1")" = 137 ] || fail "exit code after SIGKILL: $(cat "$WORK/exit.$1")"
}

index_file() { echo "KAMBRI$(($1 - 1)).IND"; }
record_count() { od -An -tu4 -j 4 -N 4 "$DBF" | tr -d ' '; }

# would_open FILE: the file passes the checks the program makes when it
# opens an index: a whole header with the finished mark "1T" and the
# table's record count as its key count.
would_open() {
  [ -f "$1" ] && [ "$(file_size "$1")" -ge 21 ] || return 1
  [ "$(od -An -tx1 -N 2 "$1" | tr -d ' \n')" = 3154 ] || return 1
  [ "$(od -An -tu4 -j 13 -N 4 "$1" | tr -d ' ')" = "$(record_count)" ]
}

# check_after_kill LABEL: the check on the files a kill left. Fails when
# it finds fault with an index the program would still open; leaves the
# orders of the indexes it found fault with in FLAGGED.
check_after_kill() {
  local out="$WORK/check.$1" rc=0 order file
  "$KAMBRI_TOOL" check "$WORK" >"$out" 2>&1 || rc=$?
  FLAGGED=""
  for order in 1 2 3 4 5; do
    file=$(index_file "$order")
    grep -q "^$file: " "$out" || continue
    FLAGGED="$FLAGGED $order"
    if would_open "$WORK/$file"; then
      fail "$1: $file would be opened though the check finds: $(grep "^$file: " "$out" | tr '\n' ' ')"
    fi
  done
  FLAGGED=${FLAGGED# }
  if grep -qv "^KAMBRI[0-4].IND: \|^Katalog in Ordnung$" "$out" ||
    [ "$rc" != "$([ -z "$FLAGGED" ] && echo 0 || echo 1)" ]; then
    fail "$1: check exit code $rc with: $(cat "$out")"
  fi
}

# start_to_record_screen NAME: a start that may rebuild all five indexes.
start_to_record_screen() {
  run_kambri "$1"
  wait_for "$1" "Bitte eine Taste" 60
  keys "$1" Space
  wait_for "$1" "Nummer  :"
}

end_program() {
  keys "$1" Escape
  [ "$(wait_exit "$1")" = 0 ] || fail "exit code $(cat "$WORK/exit.$1") after Esc"
  "$KAMBRI_TOOL" check "$WORK" >"$WORK/check.end" 2>&1 ||
    fail "catalogue not consistent after a normal end: $(cat "$WORK/check.end")"
}

# A catalogue of ROWS records without index files. The rows go in under
# another table name, so that the tool does not keep the five indexes in
# step record by record; the program builds them at its next start.
start_session main
run_kambri main
past_title main
keys main Escape
wait_exit main >/dev/null
cp "$DBF" "$WORK/BIG.DBF"
cp "$WORK/KAMBRI.DBT" "$WORK/BIG.DBT"
awk -v rows="$ROWS" 'BEGIN {
  print "NR,VOM,DATUM,MOTIV,ORT,FARBE,FORMAT"
  srand(7)
  for (i = 0; i < rows; i++)
    printf "P%05d,2001-%02d-%02d,%d,Motiv %06d,Ort %04d,T,%dx%d\n", i, 1 + i % 12,
      1 + i % 28, 1950 + i % 70, int(rand() * 1e6), int(rand() * 1e4), 1 + i % 13, 1 + i % 17
}' >"$WORK/rows.csv"
"$KAMBRI_TOOL" import "$WORK/BIG.DBF" "$WORK/rows.csv" >"$WORK/import.out" 2>&1 ||
  fail "import: $(cat "$WORK/import.out")"
# The tool dates what it wrote today, as the program does.
[ "$(od -An -tu1 -j1 -N3 "$WORK/BIG.DBF" | tr -s ' ')" = " $(($(date +%Y) - 1900)) $(date +%-m) $(date +%-d)" ] ||
  fail "import dated the table $(od -An -tu1 -j1 -N3 "$WORK/BIG.DBF")"
mv "$WORK/BIG.DBF" "$DBF"
mv "$WORK/BIG.DBT" "$WORK/KAMBRI.DBT"
rm -f "$WORK"/KAMBRI?.IND
[ "$(record_count)" = "$ROWS" ] || fail "table holds $(record_count) records"

# 1. SIGKILL while the second index is being built. A build creates its
# file first and marks it finished last, so the kill follows the file's
# appearance: on a fast machine all the builds are over before a
# screen capture could show the box of the second.
run_kambri main
wait_until "program started" kambri_pid main >/dev/null
pid=$(kambri_pid main)
deadline=$((SECONDS + 30))
while [ ! -e "$WORK/KAMBRI1.IND" ]; do
  ((SECONDS < deadline)) || fail "KAMBRI1.IND never created"
done
sleep 0.02  # into the build rather than at its first write
kill -KILL "$pid"
[ "$(wait_exit main)" = 137 ] || fail "exit code after SIGKILL: $(cat "$WORK/exit.main")"
building=1
while ((building <= 5)) && would_open "$WORK/$(index_file "$building")"; do
  building=$((building + 1))
done
((building >= 2)) || fail "$(index_file 1) unusable though the build of the second had begun"
((building <= 5)) || fail "the kill came after the last build"
check_after_kill build
[ "$FLAGGED" = "$(seq -s ' ' "$building" 5)" ] ||
  fail "kill during the build of index $building: check finds fault with [$FLAGGED]: $(cat "$WORK/check.build")"
for ((order = building + 1; order <= 5; order++)); do
  [ ! -e "$WORK/$(index_file "$order")" ] || fail "$(index_file "$order") exists before its build"
done
echo "killed during the build of index $building; check: $(tr '\n' ' ' <"$WORK/check.build")"
finished=()
for ((order = 1; order < building; order++)); do
  finished+=("$WORK/$(index_file "$order")")
done
before=$(cat "${finished[@]}" | md5sum)

start_to_record_screen main
screen_text main | grep -q "Nummer  :    P00000" || fail "first record by number not shown"
end_program main
[ "$(cat "${finished[@]}" | md5sum)" = "$before" ] || fail "a finished index was built again"

# 2. SIGKILL after an append through the record screen. Right moves the
# command line on only once the append is done and the record shown.
start_to_record_screen main
keys main N
wait_for main "Erfasst am    :   $(date +%d.%m.%Y)"
keys main K1 C-w Right
wait_for main "Aktuellen Datensatz ändern"
screen_text main | grep -q "Nummer  :    K1" || fail "appended record not shown"
kill_program main
[ "$(record_count)" = $((ROWS + 1)) ] || fail "table holds $(record_count) records after the append"
check_after_kill append
echo "killed after an append; indexes found not usable: [$FLAGGED]"

start_to_record_screen main
# K1 sorts before every P number.
screen_text main | grep -q "Nummer  :    K1" || fail "appended record not shown after the restart"
end_program main
/usr/bin/python3 - "$DBF" "$((ROWS + 1))" <<'EOF' || fail "appended record not in the table"
import sys
import dbfread
table = dbfread.DBF(sys.argv[1], encoding="cp437", load=True)
assert len(table.records) == int(sys.argv[2]), len(table.records)
assert table.records[-1]["NR"] == "K1", table.records[-1]
EOF
echo "PASS killed_program"
