# What a new user does on a first day: type place names from abroad into
# Motiv ("€" rings the bell, the code page lacks it), mark a record deleted
# and see the mark, recall it and see it go; then take the catalogue to a
# spreadsheet and back with kambri-tool (';', German dates, "ja/nein", a
# byte-order mark) and into a directory that has no catalogue yet.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8 # the pane text is UTF-8; substrings count characters
/usr/bin/python3 -c "import dbfread" 2>/dev/null || fail "python3-dbfread is not installed"

dbf="$WORK/KAMBRI.DBF"
record_count() { od -An -tu4 -j 4 -N 4 "$dbf" 2>/dev/null | tr -d ' '; }
has_records() { [ "$(record_count)" = "$1" ]; }
bell_rang() { [ "$("${TMUX_CMD[@]}" display -p -t main '#{window_bell_flag}')" = 1 ]; }
clear_bell() { "${TMUX_CMD[@]}" kill-session -C -t main; }
motiv() {
  local cell
  cell=$(screen_text main | sed -n 6p)
  cell=${cell:16:57}
  echo "${cell%"${cell##*[! ]}"}"
}
frame_top() { screen_text main | sed -n 2p; }

start_session main
"${TMUX_CMD[@]}" set-option -g monitor-bell on >/dev/null
"${TMUX_CMD[@]}" set-option -g bell-action any >/dev/null
run_kambri main
past_title main

keys main N
wait_until "the new record's form" eval '[ "$(cursor)" = 21,4 ]'
keys main -l "a1"
keys main Enter Enter
wait_until "the cursor in Motiv" eval '[ "$(cursor)" = 17,6 ]'
clear_bell
keys main -l "Café in Besançon, -5 °C"
wait_until "Motiv typed" eval '[ "$(motiv)" = "Café in Besançon, -5 °C" ]'
bell_rang && fail "the bell rang for characters the code page has"
keys main -l "€"
wait_until "the bell for €" bell_rang
[ "$(motiv)" = "Café in Besançon, -5 °C" ] || fail "€ changed Motiv: $(motiv)"
keys main C-w
wait_until "the record written" has_records 1
wait_until "back on the command line" eval '[ "$(cursor)" = off ]'

frame_top | grep -qF "GELÖSCHT" && fail "a mark on a record not deleted"
keys main L
wait_until "the deletion mark" eval 'frame_top | grep -qF "═GELÖSCHT═╗"'
keys main L
wait_until "the mark gone" eval '! frame_top | grep -qF "GELÖSCHT"'
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code $(cat "$WORK/exit.main")"

/usr/bin/python3 - "$dbf" <<'PY' || fail "table contents"
import sys

from dbfread import DBF

table = DBF(sys.argv[1], encoding="cp437", char_decode_errors="strict", load=True)
actual = [(r["NR"], r["MOTIV"]) for r in table.records]
if actual != [("A1", "Café in Besançon, -5 °C")] or table.deleted:
    print("actual:", actual, "deleted:", table.deleted)
    sys.exit(1)
PY

# To a spreadsheet and back: ';' and German dates out, a script's edit,
# and a BOM, ';', German dates and ja/nein in.
"$KAMBRI_TOOL" export "$dbf" --sep ';' --date de --out "$WORK/out.csv" 2>"$WORK/export.err" ||
  fail "export: $(cat "$WORK/export.err")"
head -1 "$WORK/out.csv" | grep -q "^NR;VOM;DATUM;MOTIV;" || fail "export header: $(head -1 "$WORK/out.csv")"
grep -q "^A1;[0-3][0-9]\.[01][0-9]\.20[0-9][0-9];;Café in Besançon, -5 °C;" "$WORK/out.csv" ||
  fail "export row: $(sed -n 2p "$WORK/out.csv")"
printf '\xEF\xBB\xBFNR;VOM;MOTIV;FARBE;FOTOMAG\r\nb2;4.7.1990;Málaga;ja;schrank ä\r\nc3;24.12.1988;½ Portion;nein;\r\n' \
  >"$WORK/in.csv"
rc=0
"$KAMBRI_TOOL" import "$dbf" "$WORK/in.csv" 2>"$WORK/import.err" || rc=$?
[ "$rc" = 0 ] || fail "import exit code $rc: $(cat "$WORK/import.err")"
grep -qxF "2 Datensätze importiert, 0 Zeilen abgewiesen." "$WORK/import.err" ||
  fail "import summary: $(cat "$WORK/import.err")"
"$KAMBRI_TOOL" check "$WORK" >"$WORK/check.out" || fail "check: $(cat "$WORK/check.out")"

# A file saved in another encoding is named as such, with its line.
printf 'NR,MOTIV\nd4,M\xfcnchen\n' >"$WORK/latin1.csv"
rc=0
"$KAMBRI_TOOL" import "$dbf" "$WORK/latin1.csv" 2>"$WORK/latin1.err" || rc=$?
[ "$rc" = 1 ] || fail "latin-1 import exit code $rc"
grep -qxF "Zeile 2 ist kein UTF-8; Datei als UTF-8 speichern" "$WORK/latin1.err" ||
  fail "latin-1 report: $(cat "$WORK/latin1.err")"

/usr/bin/python3 - "$dbf" <<'PY' || fail "imported contents"
import datetime
import sys

from dbfread import DBF

table = DBF(sys.argv[1], encoding="cp437", char_decode_errors="strict", load=True)
actual = [(r["NR"], r["MOTIV"], r["FARBE"], r["FOTOMAG"]) for r in table.records]
expected = [
    ("A1", "Café in Besançon, -5 °C", False, ""),
    ("B2", "Málaga", True, "SCHRANK Ä"),
    ("C3", "½ Portion", False, ""),
]
dates = [r["VOM"] for r in table.records][1:]
if actual != expected or dates != [datetime.date(1990, 7, 4), datetime.date(1988, 12, 24)]:
    print("actual:", actual, dates)
    sys.exit(1)
PY

# The round trip: export for a spreadsheet, change values with a script,
# replace the catalogue's records by exactly the edited rows.
"$KAMBRI_TOOL" export "$dbf" --sep ';' --date de --out "$WORK/trip.csv" 2>/dev/null || fail "export for the trip"
sed -i 's/Málaga/Málaga Hafen/; s/^C3;/C30;/' "$WORK/trip.csv"
# Refused while the program has the catalogue open.
run_kambri main
past_title main
rc=0
"$KAMBRI_TOOL" import "$dbf" "$WORK/trip.csv" --replace 2>"$WORK/busy.err" || rc=$?
[ "$rc" = 2 ] || fail "replace while the program runs: exit code $rc: $(cat "$WORK/busy.err")"
grep -qF "Katalog nicht ersetzt." "$WORK/busy.err" || fail "replace while busy: $(cat "$WORK/busy.err")"
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code $(cat "$WORK/exit.main")"
rc=0
"$KAMBRI_TOOL" import "$dbf" "$WORK/trip.csv" --replace 2>"$WORK/replace.err" || rc=$?
[ "$rc" = 0 ] || fail "replace exit code $rc: $(cat "$WORK/replace.err")"
"$KAMBRI_TOOL" check "$WORK" >"$WORK/check3.out" || fail "check after replace: $(cat "$WORK/check3.out")"
/usr/bin/python3 - "$dbf" <<'PY' || fail "replaced contents"
import sys

from dbfread import DBF

table = DBF(sys.argv[1], encoding="cp437", char_decode_errors="strict", load=True)
actual = [(r["NR"], r["MOTIV"]) for r in table.records]
expected = [("A1", "Café in Besançon, -5 °C"), ("B2", "Málaga Hafen"), ("C30", "½ Portion")]
if actual != expected or table.deleted:
    print("actual:", actual, "deleted:", table.deleted)
    sys.exit(1)
PY

# An import into a directory without a catalogue makes one the program
# then opens.
mkdir "$WORK/zweiter"
"$KAMBRI_TOOL" import "$WORK/zweiter/KAMBRI.DBF" "$WORK/in.csv" 2>"$WORK/new.err" ||
  fail "import into an empty directory: $(cat "$WORK/new.err")"
"$KAMBRI_TOOL" check "$WORK/zweiter" >"$WORK/check2.out" || fail "check: $(cat "$WORK/check2.out")"
keys main "cd '$WORK/zweiter'" Enter
run_kambri main
past_title main
wait_until "the imported record shown" eval 'screen_text main | grep -qF "B2"'
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code in the new directory $(cat "$WORK/exit.main")"
echo "PASS everyday_use"
