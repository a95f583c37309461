# A user searches a small catalogue by number, date, motif, place and format
# (prefixes, umlauts), through all fields, sets a filter, changes the sort
# order, reads the information screen and reorganises. The information
# figures match a count of the file, the reorganisation question answered
# with N changes no byte, and J removes the deleted records and their notes,
# numbers the records from 1 and leaves five indexes the check accepts.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8 # the pane text is UTF-8; substrings count characters
/usr/bin/python3 -c "import dbfread" 2>/dev/null || fail "python3-dbfread is not installed"

dbf="$WORK/KAMBRI.DBF"

# The text of the MOTIV field (column 17, row 6) and of NR (column 21, row 4).
cell() {
  local -a rows
  mapfile -t rows < <(screen_text main)
  local text=${rows[$2 - 1]:$1-1:$3}
  echo "${text%"${text##*[! ]}"}"
}
motif() { cell 17 6 57; }
number() { cell 21 4 10; }
shows_motif() { [ "$(motif)" = "$1" ]; }
shows_number() { [ "$(number)" = "$1" ]; }
shows_other_number() { [ "$(number)" != "$1" ]; }
wait_motif() { wait_until "motif $1 shown" shows_motif "$1"; }
wait_number() { wait_until "number $1 shown" shows_number "$1"; }
type_text() { keys main -l "$1"; }
all_files() { cat "$WORK"/KAMBRI.DBF "$WORK"/KAMBRI.DBT "$WORK"/KAMBRI?.IND | md5sum; }

# Back on the command line: no menu box over the record screen.
on_command_line() {
  local text
  text=$(screen_text main)
  grep -qF "Neu  Ändern" <<<"$text" && ! grep -qE "─ (Optionen|Suchen nach|Sortierfolge) ─" <<<"$text"
}
command_line() { wait_until "back on the command line" on_command_line; }

# search CHOICE TERM: a key search from the search menu.
search() {
  keys main S
  wait_for main "Suchen nach"
  keys main "$1"
  wait_for main "Bitte Suchbegriff eingeben"
  type_text "$2"
  keys main Enter
}

start_session main
run_kambri main
past_title main
keys main Escape
wait_exit main >/dev/null

cat >"$WORK/rows.csv" <<'CSV'
NR,DATUM,MOTIV,ORT,FORMAT,NOTIZ
C3,1999,Mudau,Berlin-Mitte,6x6,Notiz C3
A12,2001,Müller,Hamburg,KB,Notiz A12
B7,1985,Mücke,München,9x13,Notiz B7
A120,2020,Kirche,Berlin,KB,Notiz A120
D1,1970,Alte Mühle,Köln,KB,Notiz D1
CSV
"$KAMBRI_TOOL" import "$WORK/KAMBRI" "$WORK/rows.csv" >"$WORK/import.out" 2>&1 ||
  fail "import: $(cat "$WORK/import.out")"

run_kambri main
past_title main
[ "$(number)" = A12 ] || fail "start not on A12: $(number)"

# Motif "mü": the first motif beginning with Mü (Mücke before Müller), never Mudau.
search 3 "mü"
wait_motif "Mücke"
search 1 "a120"
wait_number A120
search 2 "19"
wait_motif "Alte Mühle" # 1970 before 1985 and 1999
search 4 "mün"
wait_motif "Mücke"
search 5 "kb"
wait_number A12 # the first of the two KB
# A miss says so and stays on the record shown before.
search 3 "xy"
wait_for main '"XY" nicht gefunden.  Bitte eine Taste...'
keys main Space
wait_motif "Müller"

# All fields: "berlin" in C3 and A120; J at each, then the end message.
keys main S
wait_for main "Suchen nach"
keys main 6
wait_for main "(Durchsuchen aller Felder) Suchbegriff"
type_text "berlin"
keys main Enter
wait_for main "Weitersuchen ? [j/N]"
first=$(number)
keys main J
wait_until "second match" shows_other_number "$first"
second=$(number)
keys main J
wait_for main '"BERLIN" nicht gefunden .  Bitte eine Taste...'
keys main Space
wait_number "$second" # the last match again
[ "$first,$second" = "C3,A120" ] || fail "matches $first,$second"

# Sort order 3 from the options: Up/Down follow the motifs.
keys main O
wait_for main "─ Optionen ─"
keys main 1
wait_for main "Sortierfolge"
keys main 3
wait_for main "─ Optionen ─"
keys main Escape
command_line
search 3 "k"
wait_motif "Kirche"
keys main Down
wait_motif "Mudau"
keys main Down
wait_motif "Mücke"

# A filter on the motif's start: Up/Down stay within it.
keys main O
wait_for main "─ Optionen ─"
keys main 2
wait_for main "Bitte Filterwert für FILM eingeben"
type_text "mü"
keys main Enter
wait_for main "─ Optionen ─"
keys main Escape
wait_motif "Mücke"
keys main Down
wait_motif "Müller"
keys main Down
wait_motif "Müller"
keys main Up
wait_motif "Mücke"
keys main Up
wait_motif "Mücke"
# Choosing the sort order again removes the filter.
keys main O
wait_for main "─ Optionen ─"
keys main 1
wait_for main "Sortierfolge"
keys main 1
wait_for main "─ Optionen ─"
keys main Escape
command_line

# Two records marked deleted: Mücke (B7) and Kirche (A120).
search 1 "b7"
wait_motif "Mücke"
keys main L
command_line
search 1 "a120"
wait_motif "Kirche"
keys main L
command_line
keys main Up
wait_motif "Müller"

# The information screen against an independent count of the file.
keys main O
wait_for main "─ Optionen ─"
keys main 4
advice_shown() { [[ "$(cell 49 15 4)" =~ ^(JA|NEIN)$ ]]; }
wait_until "the recommendation shown" advice_shown
read -r records deleted lupdate < <(/usr/bin/python3 - "$dbf" <<'PY'
import sys
raw = open(sys.argv[1], "rb").read()
count = int.from_bytes(raw[4:8], "little")
header = int.from_bytes(raw[8:10], "little")
length = int.from_bytes(raw[10:12], "little")
deleted = sum(raw[header + i * length] == 0x2A for i in range(count))
print(count, deleted, "%02d.%02d.%04d" % (raw[3], raw[2], 1900 + raw[1]))
PY
)
[ "$records,$deleted" = "5,2" ] || fail "file holds $records records, $deleted deleted"
[ "$(cell 49 9 10)" = "$(printf '%10d' "$records")" ] || fail "records shown: $(cell 49 9 10)"
[ "$(cell 49 11 10)" = "$lupdate" ] || fail "last update shown: $(cell 49 11 10), file $lupdate"
[ "$(cell 49 13 10)" = "$(printf '%10d' "$deleted")" ] || fail "deleted shown: $(cell 49 13 10)"
# 2 > 5 / 25: advised.
[ "$(cell 49 15 4)" = "JA" ] || fail "recommendation shown: $(cell 49 15 4)"
keys main Space
wait_for main "─ Optionen ─"

# The question answered with N or Esc changes no byte of any file.
before=$(all_files)
for answer in n Escape; do
  keys main 3
  wait_for main "Alle als gelöscht markierten Datensätze entfernen ? [j/N]"
  keys main "$answer"
  wait_for main "─ Optionen ─"
done
[ "$(all_files)" = "$before" ] || fail "a refused reorganisation changed the files"
dbt_before=$(file_size "$WORK/KAMBRI.DBT")

# J: five index builds, then the options menu again.
keys main 3
wait_for main "Alle als gelöscht markierten Datensätze entfernen ? [j/N]"
old_table=$(stat -c %i "$dbf")
keys main J
# Done when the packed table has taken the old one's place (the old
# indexes were deleted before), the last index is built again with its
# finished mark, and the options menu is back without a box over it (a key
# typed before would be taken by the pack, which asks whether to break off).
reorganised() {
  local text
  [ "$(stat -c %i "$dbf")" != "$old_table" ] && [ -f "$WORK/KAMBRI4.IND" ] || return 1
  [ "$(od -An -tx1 -N 2 "$WORK/KAMBRI4.IND" | tr -d ' \n')" = 3154 ] || return 1
  text=$(screen_text main)
  grep -qF "─ Optionen ─" <<<"$text" && ! grep -qE "Löschen der markierten|wird erstellt" <<<"$text"
}
wait_until "the reorganisation done" reorganised
keys main Escape
command_line
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code $(cat "$WORK/exit.main")"

"$KAMBRI_TOOL" check "$WORK" >"$WORK/check.out" 2>&1 || fail "check: $(cat "$WORK/check.out")"
for n in 0 1 2 3 4; do [ -f "$WORK/KAMBRI$n.IND" ] || fail "KAMBRI$n.IND missing"; done
ls "$WORK" | grep -q '\$' && fail "left behind: $(ls "$WORK" | grep '\$')"
(($(file_size "$WORK/KAMBRI.DBT") < dbt_before)) || fail "memo file not packed"
/usr/bin/python3 - "$dbf" <<'PY' || fail "reorganised table"
import sys
import dbfread
table = dbfread.DBF(sys.argv[1], encoding="cp437", load=True)
assert len(table.deleted) == 0, table.deleted
got = [(r["NR"], r["NOTIZ"].strip()) for r in table.records]
assert got == [("C3", "Notiz C3"), ("A12", "Notiz A12"), ("D1", "Notiz D1")], got
PY
echo "PASS search_and_options"
