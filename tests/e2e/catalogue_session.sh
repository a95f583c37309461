# A new user's first session in an empty directory: three photos are
# entered, paged through in number order, one is changed, marked deleted
# and recalled; the go-to prompt and the table view are used. Forms left
# with Esc or confirmed untouched write nothing. Afterwards the table holds
# exactly what was typed and the five indexes are sound.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8 # the pane text is UTF-8; substrings count characters
/usr/bin/python3 -c "import dbfread" 2>/dev/null || fail "python3-dbfread is not installed"

dbf="$WORK/KAMBRI.DBF"
today=$(date +%d.%m.%Y)

# The record screen's GET fields in form order: column, row, width.
FIELDS=(
  "21 4 10" "58 4 10" "17 6 57" "17 7 57" "17 8 10" "17 9 1" "17 10 20" # NR VOM MOTIV ORT DATUM FARBE FORMAT
  "56 8 18" "56 9 18" "56 10 18"                                        # FILM BELICHT BLENDE
  "30 13 10" "56 13 10" "30 14 10" "56 14 10" "30 15 40"                # FOTOMAG FOTOLAG NEGAMAG NEGALAG VERLIEHEN
)

# The fields' texts as shown, trailing blanks dropped, joined by '|'.
shown_record() {
  local -a rows
  local field column row width cell out=""
  mapfile -t rows < <(screen_text main)
  for field in "${FIELDS[@]}"; do
    read -r column row width <<<"$field"
    cell=${rows[row - 1]:column-1:width}
    out+="${cell%"${cell##*[! ]}"}|"
  done
  echo "${out%|}"
}

# record NR VOM MOTIV ORT DATUM FARBE FORMAT: the expected shown_record,
# the other eight fields empty.
record() { printf '%s|%s|%s|%s|%s|%s|%s||||||||' "$@"; }

# wait_screen RECORD CURSOR: until the record screen shows RECORD and the
# cursor is at CURSOR ("off" for the command line, else the active field).
wait_screen() {
  local i
  for ((i = 0; i < 150; i++)); do
    [ "$(shown_record)" = "$1" ] && [ "$(cursor)" = "$2" ] && return 0
    sleep 0.1
  done
  echo "expected: $1 (cursor $2)"
  echo "shown:    $(shown_record) (cursor $(cursor))"
  fail "record screen"
}

record_count() { od -An -tu4 -j 4 -N 4 "$dbf" | tr -d ' '; }
has_records() { [ "$(record_count)" = "$1" ]; }
deletion_flag_is() { [ "$(byte_at "$dbf" 545)" = "$1" ]; } # record 1; the header is 545 bytes

type_text() { keys main -l "$1"; }

# append NR MOTIV ORT DATUM FARBE FORMAT CONFIRM_KEY: fills the new record's
# form as a user would: Enter after each short text, the date and the colour
# fill their fields and move on by themselves.
append() {
  keys main N
  wait_screen "$(record "" "$today" "" "" "" N "")" 21,4
  type_text "$1"
  keys main Enter Enter
  type_text "$2"
  keys main Enter
  type_text "$3"
  keys main Enter
  type_text "$4$5$6"
  keys main "$7"
}

# table_view: heading and the first four data rows of the table window,
# cells trimmed and separated by '|'.
table_view() {
  local line
  screen_text main | sed -n '6,10p' | while IFS= read -r line; do
    line=${line:3:74}
    line=${line//─/ }
    echo "${line//│/|}" | sed -E 's/ *\| */|/g; s/^ +//; s/ +$//; s/ +/ /g'
  done
}

wait_table() {
  local i
  for ((i = 0; i < 150; i++)); do
    [ "$(table_view)" = "$1" ] && return 0
    sleep 0.1
  done
  echo "expected:"
  echo "$1"
  fail "table view"
}

start_session main
run_kambri main
past_title main
wait_screen "$(record "" "  .  ." "" "" "" N "")" off

rec1=$(record A12 "$today" "Hochzeit Müller" Köln 12.05.1987 J "Dia 24x36")
rec2=$(record B7 "$today" "Urlaub Sylt" Westerland 03.08.1990 N "Foto 9x13")
rec3=$(record A3 "$today" "Taufe Anna" München 24.12.1995 J "Dia 6x6")

append A12 "Hochzeit Müller" Köln 12.05.1987 J "Dia 24x36" C-w
wait_until "first record written" has_records 1
wait_screen "$rec1" off
append b7 "Urlaub Sylt" Westerland 03.08.1990 N "Foto 9x13" PgDn # NR is upper-cased
wait_until "second record written" has_records 2
wait_screen "$rec2" off
append A3 "Taufe Anna" München 24.12.1995 J "Dia 6x6" C-w
wait_until "third record written" has_records 3
wait_screen "$rec3" off

# Number order is A12, A3, B7; Up on the first and Down on the last stay.
keys main Up
wait_screen "$rec1" off
keys main Up Down
wait_screen "$rec3" off
keys main Down
wait_screen "$rec2" off
keys main Down Up
wait_screen "$rec3" off
keys main Up
wait_screen "$rec1" off

keys main Ä
wait_screen "$rec1" 21,4
keys main Enter Enter Enter
wait_screen "$rec1" 17,7
keys main C-y
type_text "Düsseldorf"
keys main C-w
rec1=$(record A12 "$today" "Hochzeit Müller" Düsseldorf 12.05.1987 J "Dia 24x36")
wait_screen "$rec1" off

# Nothing written: append left with Esc, append and edit confirmed
# untouched, edit walked through every field.
files_state() { stat -c '%n %s %y' "$WORK"/KAMBRI*; md5sum "$WORK"/KAMBRI*; }
before=$(files_state)
sleep 1.1 # a write from here on changes the modification time even at 1 s granularity
keys main N
wait_screen "$(record "" "$today" "" "" "" N "")" 21,4
type_text "X9"
keys main Enter Enter
type_text "Entwurf"
wait_screen "$(record X9 "$today" Entwurf "" "" N "")" 24,6
keys main Escape
wait_screen "$rec1" off
keys main N
wait_screen "$(record "" "$today" "" "" "" N "")" 21,4
keys main C-w
wait_screen "$rec1" off
keys main Ä
wait_screen "$rec1" 21,4
keys main C-w
wait_screen "$rec1" off
keys main Ä
wait_screen "$rec1" 21,4
for _ in "${FIELDS[@]}"; do keys main Enter; done
wait_screen "$rec1" off
[ "$(files_state)" = "$before" ] || fail "an abandoned or unchanged form wrote: $(diff <(echo "$before") <(files_state))"

keys main L
wait_until "record 1 marked deleted" deletion_flag_is 2a
wait_for main "Aktuell angezeigtes Foto/DIA löschen"
wait_screen "$rec1" off
keys main L
wait_until "record 1 recalled" deletion_flag_is 20
wait_screen "$rec1" off

# Go to: a number past the last record is refused; record 3 is reached.
keys main G
wait_for main "3  Datensatznummer"
keys main 3
wait_for main "Bitte geben Sie die Datensatznummer ein :"
[ "$(cursor)" = 44,25 ] || fail "record number entry not at column 44 of row 25: $(cursor)"
type_text 4
keys main Enter
wait_for main "Ungültige Datensatznummer !!!"
keys main Space
wait_screen "$rec1" off
keys main G
wait_for main "3  Datensatznummer"
keys main 3
wait_for main "Bitte geben Sie die Datensatznummer ein :"
type_text 3
keys main Enter
wait_screen "$rec3" off

# The table view starts at the current record; Up brings the first one in,
# Ctrl-Right pages through the columns.
keys main T
wait_for main "┌──────────────────────Beenden mit -ESC- oder -Enter- ─────────────────────┐"
screen_text main | sed -n 22p | grep -qF "║ └$(printf '─%.0s' {1..74})┘ ║" || fail "table window frame"
wait_table "DATUM MOTIV
24.12.1995|Taufe Anna
03.08.1990|Urlaub Sylt
|
|"
keys main Up
wait_table "DATUM MOTIV
12.05.1987|Hochzeit Müller
24.12.1995|Taufe Anna
03.08.1990|Urlaub Sylt
|"
keys main C-Right
wait_table "ORT NR
Düsseldorf|A12
München|A3
Westerland|B7
|"
keys main C-Right
wait_table "FORMAT FARBE
Dia 24x36|J
Dia 6x6|J
Foto 9x13|N
|"
keys main Escape
wait_screen "$rec1" off

keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code $(cat "$WORK/exit.main")"

/usr/bin/python3 - "$dbf" "$today" <<'EOF' || fail "table contents"
import datetime
import sys

from dbfread import DBF

table = DBF(sys.argv[1], encoding="cp437", char_decode_errors="strict", load=True)
today = datetime.datetime.strptime(sys.argv[2], "%d.%m.%Y").date()
empty = dict.fromkeys(
    ["FILM", "BELICHT", "BLENDE", "FOTOMAG", "FOTOLAG", "NEGAMAG", "NEGALAG", "VERLIEHEN"], "")
typed = [
    ("A12", "12.05.1987", "Hochzeit Müller", "Düsseldorf", True, "Dia 24x36"),
    ("B7", "03.08.1990", "Urlaub Sylt", "Westerland", False, "Foto 9x13"),
    ("A3", "24.12.1995", "Taufe Anna", "München", True, "Dia 6x6"),
]
expected = [
    dict(NR=nr, VOM=today, DATUM=datum, MOTIV=motiv, ORT=ort, FARBE=farbe, FORMAT=fmt,
         NOTIZ=None, **empty)
    for nr, datum, motiv, ort, farbe, fmt in typed
]
actual = [dict(r) for r in table.records]
ok = actual == expected and not table.deleted
if not ok:
    print("deleted:", table.deleted)
    for r in actual:
        print(r)
sys.exit(0 if ok else 1)
EOF

"$KAMBRI_TOOL" check "$WORK" || fail "kambri-tool check: exit $?"
echo "PASS catalogue_session"
