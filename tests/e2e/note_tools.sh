# A user writes a note ('M') and uses the editor's tools on it: types a
# paragraph of short lines, finds that ^B does nothing while word wrap is
# off (as the catalogue starts the editor), reads the help (F1, a topic
# from the menu of EDITOR.HLP), switches word wrap on (^O W) and reformats
# the paragraph at the wrap width (^B); chooses LPT2 with its own margins
# and page length (Shift+F6), answers N and then J to "Drucken ?" (F6),
# and stores the note (F10). LPT2, a file, holds the note in code page 437
# with CR LF, the margins and a form feed after each page and after the
# last line; python3-dbfread and a restart show the reformatted note.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
/usr/bin/python3 -c "import dbfread" 2>/dev/null || fail "python3-dbfread is not installed"

dbf="$WORK/KAMBRI.DBF"
printed="$WORK/lpt2.prn"
record_count() { od -An -tu4 -j 4 -N 4 "$dbf" | tr -d ' '; }
has_records() { [ "$(record_count)" = "$1" ]; }
cursor_at() { [ "$(cursor main)" = "$1" ]; }
# area FIRST LAST COLUMN WIDTH: that part of each row, without trailing
# blanks.
area() {
  local line
  screen_text main | sed -n "$1,$2p" | while IFS= read -r line; do
    line=${line:$(($3 - 1)):$4}
    echo "${line%"${line##*[! ]}"}"
  done
}
# wait_area WHAT FIRST LAST COLUMN WIDTH EXPECTED: until the part shows
# exactly the expected rows.
wait_area() {
  local i
  for ((i = 0; i < 150; i++)); do
    [ "$(area "$2" "$3" "$4" "$5")" = "$6" ] && return 0
    sleep 0.1
  done
  echo "expected:"; echo "$6"; echo "shown:"; area "$2" "$3" "$4" "$5"
  fail "$1"
}
# The inside of the note editor's window (rows 12-21, columns 4-77) and of
# the note window under the record screen (rows 19-21).
wait_text() { wait_area "editor text" 12 21 4 74 "$1"; }
wait_note() { wait_area "note window" 19 21 4 74 "$1"; }
file_is() { [ -f "$1" ] && cmp -s "$1" "$2"; }

# The paragraph as typed, and as ^B leaves it at the wrap width of 80:
# joined, and broken before the word that would pass column 80.
typed=("Der Kölner Dom am Abend," "vom Deutzer Ufer gesehen," "davor ein Zug auf der"
  "Hohenzollernbrücke nach" "Düsseldorf." "" "Zweiter Absatz.")
as_typed=$(printf '%s\n' "${typed[@]}")
reformatted="Der Kölner Dom am Abend, vom Deutzer Ufer gesehen, davor ein Zug auf der
Hohenzollernbrücke nach Düsseldorf.

Zweiter Absatz."
# The help menu: the topics' titles centred to the longest, 33 columns
# wide from column 23, rows 7-18.
menu="┌───────EDITOR HILFE MENÜ───────┐
│       Cursor bewegen          │
│       Text bearbeiten         │
│Zeilenumbruch und Formatieren  │
│           Blöcke              │
│     Suchen und Ersetzen       │
│           Drucken             │
│        Einstellungen          │
│    Dateien (Dateimodus)       │
│           Fenster             │
│      Editor verlassen         │
└───────────────────────────────┘"
# The topic's window: as wide as the file's widest text line (70) and as
# high as its longest topic (13 lines) and the key line.
topic="┌───────────────────── Zeilenumbruch und Formatieren ────────────────────┐
│ ^O W    Zeilenumbruch ein- und ausschalten                             │
│ ^O R    Zeilenumbruchweite eingeben (2 bis 128, 0 = Fensterbreite)     │
│ ^B      Absatz ab der Cursorzeile neu formatieren (nur mit             │
│         Zeilenumbruch): Zeilen verbinden und an der Umbruchweite       │
│         neu umbrechen; danach steht der Cursor am nächsten Absatz.     │
│ Ein Absatz endet an einer leeren Zeile und am Ende eines markierten    │
│ Blocks.                                                                │
│                                                                        │
│                                                                        │
│                                                                        │
│                                                                        │
│                                                                        │
│                                                                        │
│                           Taste drücken...                             │
└────────────────────────────────────────────────────────────────────────┘"
# Shift+F6 over the first rows of the text, the title on its top line.
settings="┌───────Druckerparameter─────────┐
│ LPT Drucker-Schnittstelle: 1   │
│ Oberkante (Linien).......:  6  │
│ Linker Rand (Zeichen)....: 10  │
│ Zeilen pro Seite.........: 54  │
└────────────────────────────────┘"

# What LPT2 receives with top margin 2, left margin 4 and 3 lines a page:
# code page 437, every line after the margin and ended by CR LF, a form
# feed and the top margin after line 3 and after the last line.
{
  printf '\r\n\r\n'
  printf '    %s\r\n' "Der Kölner Dom am Abend, vom Deutzer Ufer gesehen, davor ein Zug auf der" \
    "Hohenzollernbrücke nach Düsseldorf." ""
  printf '\f\r\n\r\n'
  printf '    %s\r\n' "Zweiter Absatz."
  printf '\f\r\n\r\n'
} | iconv -f UTF-8 -t CP437 >"$WORK/expected.prn"

start_session main
keys main "export KAMBRI_LPT2='$printed'" Enter
run_kambri main
past_title main
wait_for main "┤ Bemerkungstext editieren mit -M- ├"
keys main N
wait_for main "Anfügen eines neuen Fotos/DIAS"
wait_until "the cursor in the number field" cursor_at "21,4"
keys main -l "A1"
keys main C-w
wait_until "one record" has_records 1

keys main M
wait_for main "Verlassen mit F10 / Hilfe mit F1"
for ((i = 0; i < ${#typed[@]}; i++)); do
  ((i == 0)) || keys main Enter
  [ -z "${typed[i]}" ] || keys main -l "${typed[i]}"
done
wait_text "$as_typed"

# ^B with word wrap off changes nothing (the text shown after the help is
# the one typed); F1 opens the menu over the text.
keys main C-PageUp C-b F1
wait_area "help menu" 7 18 23 33 "$menu"
keys main Down Down Enter
wait_area "help topic" 5 20 4 74 "$topic"
# A key ends the topic and the menu is back; Esc ends the help.
keys main Space
wait_area "help menu after the topic" 7 18 23 33 "$menu"
keys main Escape
wait_text "$as_typed"
screen_text main | grep -qF "HILFE" && fail "the help menu is still shown"
wait_until "the cursor back at the text's start" cursor_at "4,12"

# Word wrap on, then ^B from line 1: the cursor ends on the empty line
# after the paragraph.
keys main C-o w C-b
wait_text "$reformatted"
wait_until "the cursor after the paragraph" cursor_at "4,14"

keys main S-F6
wait_area "printer parameters" 12 17 24 34 "$settings"
# Each field is left when it is full, the last one ends the dialog.
keys main -l "2 2 4 3"
wait_text "$reformatted"

keys main F6
wait_for main "Drucken ?"
keys main n
wait_text "$reformatted"
[ -e "$printed" ] && fail "printed after N"
keys main F6
wait_for main "Drucken ?"
keys main j
wait_until "the note on LPT2" file_is "$printed" "$WORK/expected.prn"
wait_text "$reformatted"

keys main F10
wait_for main "┤ Bemerkungstext editieren mit -M- ├"
wait_note "$(head -n 3 <<<"$reformatted")"
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code"
file_is "$printed" "$WORK/expected.prn" || fail "LPT2 changed after printing"

/usr/bin/python3 - "$dbf" <<'PY' || fail "python3-dbfread does not read the reformatted note"
import sys
from dbfread import DBF
notes = [r["NOTIZ"] for r in DBF(sys.argv[1], encoding="cp437")]
want = ("Der Kölner Dom am Abend, vom Deutzer Ufer gesehen, davor ein Zug auf der\r\n"
        "Hohenzollernbrücke nach Düsseldorf.\r\n\r\nZweiter Absatz.\r\n")
assert notes == [want], repr(notes)
PY

# After a restart the note window and the editor show the stored text.
run_kambri main
past_title main
wait_note "$(head -n 3 <<<"$reformatted")"
keys main M
wait_for main "Verlassen mit F10 / Hilfe mit F1"
wait_text "$reformatted"
keys main Escape
wait_for main "┤ Bemerkungstext editieren mit -M- ├"
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code after the restart"
echo "PASS note_tools"
