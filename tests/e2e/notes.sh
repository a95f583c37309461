# A user writes a note to a photo, changes it and clears it again: 'M'
# opens the editor, two paragraphs with umlauts are typed, the user moves
# about, deletes and inserts lines, F10 stores the note and the note
# window of the record screen shows it; the other record shows its own
# (none); leaving unchanged writes nothing; the window moves with
# Shift-F12; the cleared note is gone from the record and stays gone after
# a restart. kambri-tool export and python3-dbfread read the note typed.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
/usr/bin/python3 -c "import dbfread" 2>/dev/null || fail "python3-dbfread is not installed"

dbf="$WORK/KAMBRI.DBF"
type_text() { keys main -l "$1"; }
record_count() { od -An -tu4 -j 4 -N 4 "$dbf" | tr -d ' '; }
has_records() { [ "$(record_count)" = "$1" ]; }
# The NOTIZ field of record 1 (the header is 545 bytes, NOTIZ at 298).
note_field() { dd if="$dbf" bs=1 skip=$((545 + 298)) count=10 2>/dev/null; }
note_field_is() { [ "$(note_field)" = "$1" ]; }
note_field_changed() { [ "$(note_field)" != "$1" ]; }
# Rows of the note window under the record screen (19-21), its inside.
note_rows() {
  local line
  screen_text main | sed -n '19,21p' | while IFS= read -r line; do
    line=${line:3:74}
    echo "${line%"${line##*[! ]}"}"
  done
}
wait_note() {
  local i
  for ((i = 0; i < 150; i++)); do
    [ "$(note_rows)" = "$(printf "%s" "$1")" ] && return 0
    sleep 0.1
  done
  echo "expected:"; echo "$1"; echo "shown:"; note_rows
  fail "note window"
}
files_state() { md5sum "$WORK"/KAMBRI*; }
row_shows() { screen_text main | sed -n "$1p" | grep -qF -- "$2"; }

start_session main
run_kambri main
past_title main
wait_for main "┤ Bemerkungstext editieren mit -M- ├"

for nr in A1 B2; do
  keys main N
  wait_for main "Anfügen eines neuen Fotos/DIAS"
  sleep 0.3
  type_text "$nr"
  keys main C-w
done
wait_until "two records" has_records 2
keys main Up
wait_for main "A1"

# The first note: two paragraphs, a line inserted and one deleted, a word
# added in the first line after moving about.
keys main M
wait_for main "Verlassen mit F10 / Hilfe mit F1"
type_text "Hochzeit am Rhein, Großvater und Enkelin."
keys main Enter
type_text "Dieser Satz fliegt raus."
keys main Enter Enter
type_text "Zweiter Absatz: die Brücke über die Mosel."
keys main Up Up C-y Up End
type_text " Schön!"
keys main Down Home Enter
wait_for main "Zweiter Absatz"
keys main F10
wait_note "Hochzeit am Rhein, Großvater und Enkelin. Schön!

"
wait_until "note stored in the record" note_field_changed "          "
block1=$(note_field)

# Another record shows its own note; back on A1 the note is there.
keys main Down
wait_note "

"
keys main Up
wait_note "Hochzeit am Rhein, Großvater und Enkelin. Schön!

"

# Leaving unchanged, with Esc and with F10, writes no byte.
before=$(files_state)
keys main M
wait_for main "Verlassen mit F10"
keys main Escape
wait_for main "Bemerkungstext editieren mit -M-"
keys main M
wait_for main "Verlassen mit F10"
keys main F10
wait_for main "Bemerkungstext editieren mit -M-"
sleep 0.3
[ "$(files_state)" = "$before" ] || fail "leaving an unchanged note wrote"

# A second edit changes it; the window is moved up one row on the way.
keys main M
wait_for main "Verlassen mit F10"
# Scroll Lock is a state, not a key: each switch is its own key press.
keys main S-F12
sleep 0.5
keys main Up
sleep 0.5
keys main S-F12
sleep 0.5
wait_until "window moved up" row_shows 10 "Verlassen mit F10"
keys main C-PgDn End
type_text " Ende."
keys main F10
wait_until "note changed" note_field_changed "$block1"
keys main Down Up
wait_note "Hochzeit am Rhein, Großvater und Enkelin. Schön!

"

keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code"

# Other programs read the note typed (the table is free once the program
# has ended).
/usr/bin/python3 - "$dbf" <<'PY' || fail "python3-dbfread does not read the note typed"
import sys
from dbfread import DBF
notes = {r["NR"].strip(): r["NOTIZ"] for r in DBF(sys.argv[1], encoding="cp437")}
want = ("Hochzeit am Rhein, Großvater und Enkelin. Schön!\r\n\r\n\r\n"
        "Zweiter Absatz: die Brücke über die Mosel. Ende.\r\n")
assert notes["A1"] == want, repr(notes["A1"])
assert not notes["B2"], repr(notes["B2"])
PY
if [ -n "$KAMBRI_TOOL" ]; then
  (cd "$WORK" && "$KAMBRI_TOOL" export KAMBRI.DBF) | grep -qF "Zweiter Absatz: die Brücke über die Mosel. Ende." ||
    fail "kambri-tool export lacks the note"
fi

# Clearing the whole note and storing removes it from the record.
run_kambri main
past_title main
wait_note "Hochzeit am Rhein, Großvater und Enkelin. Schön!

"
keys main M
wait_for main "Verlassen mit F10"
keys main C-y C-y C-y C-y C-y
keys main F10
wait_until "note removed from the record" note_field_is "          "
wait_note "

"
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code"

run_kambri main
past_title main
wait_for main "A1"
wait_note "

"
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code after the restart"
echo "PASS"
