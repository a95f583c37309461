# A user edits a note ('M') with the block, file and search keys: marks a
# line as the block and copies it to the end, writes the block to a file,
# deletes the copy, reads a file into the note, moves a block, replaces a
# word throughout ignoring case and sees the count, and stores the note.
# The file written holds the block; the catalogue's own files are refused.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

dbf="$WORK/KAMBRI.DBF"
record_count() { od -An -tu4 -j 4 -N 4 "$dbf" | tr -d ' '; }
has_records() { [ "$(record_count)" = "$1" ]; }
# The inside of the note editor's window (rows 12-21 on the screen).
editor_rows() {
  local line
  screen_text main | sed -n '12,21p' | while IFS= read -r line; do
    line=${line:3:74}
    echo "${line%"${line##*[! ]}"}"
  done
}
wait_rows() {
  local i
  for ((i = 0; i < 150; i++)); do
    [ "$(editor_rows | head -n "$(printf '%s\n' "$1" | wc -l)")" = "$1" ] && return 0
    sleep 0.1
  done
  echo "expected:"; echo "$1"; echo "shown:"; editor_rows
  fail "editor text"
}
file_is() { [ -f "$1" ] && [ "$(cat "$1")" = "$(printf "$2")" ]; }

printf 'Eingelesen\r\n' > "$WORK/extra.txt"

start_session main
run_kambri main
past_title main
wait_for main "┤ Bemerkungstext editieren mit -M- ├"
keys main N
wait_for main "Anfügen eines neuen Fotos/DIAS"
sleep 0.3
keys main -l "A1"
keys main C-w
wait_until "one record" has_records 1

keys main M
wait_for main "Verlassen mit F10 / Hilfe mit F1"
keys main -l "Erste Zeile"
keys main Enter
keys main -l "zweite zeile"
wait_rows "Erste Zeile
zweite zeile"

# Line 1 is the block (^K B on it, ^K K at column 1 of line 2); ^K C
# copies it to a new last line.
keys main C-PageUp C-k b Down C-k k
keys main Down End Enter C-k c
wait_rows "Erste Zeile
zweite zeile
Erste Zeile"

# ^K W writes the block; a catalogue file is refused first.
keys main C-k w
wait_for main "Blocksicherung:"
keys main -l "KAMBRI.DBF"
keys main Enter
wait_for main "ist eine reservierte Bezeichnung."
keys main Space
wait_for main "Blocksicherung:"
keys main C-y
keys main -l "teil.txt"
keys main Enter
wait_until "the block written" file_is "$WORK/teil.txt" 'Erste Zeile\r\n'

# ^K Y deletes the copy; ^K R reads a file in at the cursor.
keys main C-k y
wait_rows "Erste Zeile
zweite zeile"
keys main C-k r
wait_for main "Blockaufruf:"
keys main C-y
keys main -l "extra.txt"
keys main Enter
wait_rows "Erste Zeile
zweite zeile
Eingelesen"

# ^K V moves line 2 to the top.
keys main C-PageUp Down C-k b Down C-k k C-PageUp C-k v
wait_rows "zweite zeile
Erste Zeile
Eingelesen"

# Replace throughout, ignoring case, without asking, with the count.
keys main C-q a
wait_for main "Suche:"
keys main -l "zeile"
keys main Enter
wait_for main "Ersetzen:"
keys main -l "Reihe"
keys main Enter
wait_for main "Wahl (BCGNUW):"
keys main -l "gnuc"
keys main Enter
wait_for main "ersetzt mit \"Reihe\" 2 times."
keys main Space
wait_rows "zweite Reihe
Erste Reihe
Eingelesen"

# Find ignoring case, whole words: line 1, then ^L goes on to line 2.
keys main C-PageUp C-q f
wait_for main "Suche:"
keys main C-y
keys main -l "reihe"
keys main Enter
wait_for main "Wahl (BCGNUW):"
keys main C-y
keys main -l "uw"
keys main Enter
keys main C-l
keys main -l "X"
wait_rows "zweite Reihe
Erste XReihe
Eingelesen"

keys main F10
wait_for main "┤ Bemerkungstext editieren mit -M- ├"
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code"
file_is "$WORK/teil.txt" 'Erste Zeile\r\n' || fail "the block file changed"
echo "PASS"
