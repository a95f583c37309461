# SIGKILL in the middle of a reorganisation loses nothing. A catalogue of
# a few thousand records with notes, every fourth marked deleted, is
# reorganised and the program killed at several moments: while the copies
# are made and packed, while the notes of the copy are packed, and while
# the indexes are built after the switch. The next start opens the
# catalogue with every record that was not marked deleted exactly once,
# each with its own note (python3-dbfread), and kambri-tool check accepts
# the five indexes.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
/usr/bin/python3 -c "import dbfread" 2>/dev/null || fail "python3-dbfread is not installed"

ROWS=6000
DBF="$WORK/KAMBRI.DBF"

start_session main
run_kambri main
past_title main
keys main Escape
wait_exit main >/dev/null

# The rows go in under another name, so that the import keeps no index in
# step; the first start builds the five.
cp "$DBF" "$WORK/BIG.DBF"
cp "$WORK/KAMBRI.DBT" "$WORK/BIG.DBT"
awk -v rows="$ROWS" 'BEGIN {
  print "NR,DATUM,MOTIV,ORT,FORMAT,NOTIZ"
  for (i = 1; i <= rows; i++)
    printf "P%05d,%d,Motiv %d,Ort %d,KB,Notiz zu P%05d %s\n", i, 1950 + i % 70, i % 97, i % 13, i,
      substr("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 1, i % 64)
}' >"$WORK/rows.csv"
"$KAMBRI_TOOL" import "$WORK/BIG.DBF" "$WORK/rows.csv" >"$WORK/import.out" 2>&1 ||
  fail "import: $(cat "$WORK/import.out")"
mv "$WORK/BIG.DBF" "$DBF"
mv "$WORK/BIG.DBT" "$WORK/KAMBRI.DBT"
rm -f "$WORK"/KAMBRI?.IND
/usr/bin/python3 - "$DBF" <<'PY'
import sys
path = sys.argv[1]
raw = bytearray(open(path, "rb").read())
count = int.from_bytes(raw[4:8], "little")
header = int.from_bytes(raw[8:10], "little")
length = int.from_bytes(raw[10:12], "little")
for i in range(3, count, 4):
    raw[header + i * length] = 0x2A
open(path, "wb").write(raw)
PY
run_kambri main
wait_for main "Bitte eine Taste" 60
keys main Space
wait_for main "Nummer  :"
keys main Escape
wait_exit main >/dev/null
mkdir "$WORK/original"
cp "$WORK"/KAMBRI* "$WORK"/Install.dat "$WORK/original/"

# visible FILE: the records not marked deleted as "NR note" lines, sorted.
visible() {
  /usr/bin/python3 - "$1" <<'PY'
import sys
import dbfread
table = dbfread.DBF(sys.argv[1], encoding="cp437", load=True)
for record in sorted(table.records, key=lambda r: r["NR"]):
    print(record["NR"], record["NOTIZ"])
PY
}
visible "$DBF" >"$WORK/expected"
[ "$(wc -l <"$WORK/expected")" = $((ROWS - ROWS / 4)) ] || fail "expected $(wc -l <"$WORK/expected") records"

there() { [ -e "$WORK/$1" ]; }
copying() { there 'KAMBRI$R.DBT'; }
packing_notes() { there 'KAMBRI$R.$$$'; }
# The old indexes are gone (the last is built last) and the new build has
# reached the second.
building_indexes() { ! there KAMBRI4.IND && there KAMBRI1.IND; }

# kill_when LABEL STATE: reorganises the original catalogue and kills the
# program once STATE holds.
kill_when() {
  local label=$1 state=$2 pid deadline
  rm -f "$WORK"/KAMBRI* "$WORK"/exit.main
  cp "$WORK"/original/* "$WORK/"
  run_kambri main
  past_title main
  keys main O
  wait_for main "─ Optionen ─"
  keys main 3
  wait_for main "Alle als gelöscht markierten Datensätze entfernen ? [j/N]"
  pid=$(kambri_pid main) || fail "no program running"
  keys main J
  deadline=$((SECONDS + 60))
  until "$state"; do
    ((SECONDS < deadline)) || fail "$label: never $state"
  done
  kill -KILL "$pid"
  [ "$(wait_exit main)" = 137 ] || fail "$label: exit code $(cat "$WORK/exit.main")"
  echo "$label: killed with $(cd "$WORK" && ls KAMBRI* | tr '\n' ' ')"

  # The next start finishes or undoes the switch and builds what is missing.
  run_kambri main
  wait_for main "Bitte eine Taste" 60
  keys main Space
  wait_for main "Nummer  :"
  keys main Escape
  [ "$(wait_exit main)" = 0 ] || fail "$label: exit code $(cat "$WORK/exit.main") after the restart"
  "$KAMBRI_TOOL" check "$WORK" >"$WORK/check.out" 2>&1 || fail "$label: check: $(cat "$WORK/check.out")"
  visible "$DBF" >"$WORK/shown"
  cmp -s "$WORK/expected" "$WORK/shown" ||
    fail "$label: records differ: $(diff "$WORK/expected" "$WORK/shown" | head -5)"
  if ls "$WORK" | grep -q '\$'; then fail "$label: left behind: $(ls "$WORK" | grep '\$')"; fi
}

kill_when "copying and packing the table" copying
kill_when "packing the notes of the copy" packing_notes
kill_when "building the indexes after the switch" building_indexes
echo "PASS killed_reorganisation"
