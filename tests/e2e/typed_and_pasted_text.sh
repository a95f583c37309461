# Typed and pasted text is never a command: an arrow typed into Motiv
# stays in the form, a long paste fills Motiv only, a paste answers no
# message box and runs nothing on the command line, and keys typed while
# the window is too small do nothing.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8 # the pane text is UTF-8; substrings count characters
/usr/bin/python3 -c "import dbfread" 2>/dev/null || fail "python3-dbfread is not installed"

dbf="$WORK/KAMBRI.DBF"
record_count() { od -An -tu4 -j 4 -N 4 "$dbf" 2>/dev/null | tr -d ' '; }
has_records() { [ "$(record_count)" = "$1" ]; }

# The pane's bell flag: set by a bell, cleared when asked.
bell_rang() { [ "$("${TMUX_CMD[@]}" display -p -t main '#{window_bell_flag}')" = 1 ]; }
clear_bell() { "${TMUX_CMD[@]}" kill-session -C -t main; }

# paste TEXT: pasted as the terminal pastes, in bracketed paste mode.
paste() {
  "${TMUX_CMD[@]}" set-buffer -b kambri -- "$1"
  "${TMUX_CMD[@]}" paste-buffer -p -d -b kambri -t main
}

# field ROW: the 57 columns from 17 on in the row as shown, trailing
# blanks dropped (Motiv in row 6, Ort in row 7).
field() {
  local cell
  cell=$(screen_text main | sed -n "$1p")
  cell=${cell:16:57}
  echo "${cell%"${cell##*[! ]}"}"
}

# Nothing happens for a while (the program had its chance to act).
settle() { sleep 0.7; }

start_session main
"${TMUX_CMD[@]}" set-option -g monitor-bell on >/dev/null
"${TMUX_CMD[@]}" set-option -g bell-action any >/dev/null
run_kambri main
past_title main

# A paste answers no message box, not even one that takes any key.
keys main T
wait_for main "Datenbank ist leer."
paste "j"
settle
screen_text main | grep -qF "Datenbank ist leer." || fail "a pasted j answered the message box"
keys main Space
wait_until "the message box closed" eval '! screen_text main | grep -qF "Datenbank ist leer."'

# "←" is a character the field refuses with the bell, never Esc.
keys main N
wait_until "the new record's form" eval '[ "$(cursor)" = 21,4 ]'
keys main -l "1"
keys main Enter Enter
wait_until "the cursor in Motiv" eval '[ "$(cursor)" = 17,6 ]'
clear_bell
keys main -l "Pfeil ← links"
wait_until "Motiv typed" eval '[ "$(field 6)" = "Pfeil  links" ]'
wait_until "the cursor behind it" eval '[ "$(cursor)" = 29,6 ]'
bell_rang || fail "no bell for ←"
keys main C-w
wait_until "the first record written" has_records 1
wait_until "back on the command line" eval '[ "$(cursor)" = off ]'

# 443 pasted characters (with line ends and command letters) fill Motiv
# and nothing else; the form stays open until it is confirmed.
line="Zeile mit l, j und N am Ende"
text=""
while [ ${#text} -lt 443 ]; do text+="$line"$'\n'; done
text=${text:0:443}
expected=$(printf '%s' "${text:0:57}" | tr '\n' ' ')
expected=${expected%"${expected##*[! ]}"}
keys main N
wait_until "the second record's form" eval '[ "$(cursor)" = 21,4 ]'
keys main -l "2"
keys main Enter Enter
wait_until "the cursor in Motiv" eval '[ "$(cursor)" = 17,6 ]'
paste "$text"
wait_until "Motiv pasted" eval '[ "$(field 6)" = "$expected" ]'
settle
[ "$(cursor)" = 73,6 ] || fail "the paste left Motiv: cursor $(cursor)"
[ -z "$(field 7)" ] || fail "the paste spilled into Ort: $(field 7)"
has_records 1 || fail "the paste stored a record"
keys main C-w
wait_until "the second record written" has_records 2
wait_until "back on the command line" eval '[ "$(cursor)" = off ]'

# A paste on the command line runs nothing ('L' would mark the record
# deleted, 'N' open a new one).
paste "LN"
settle
[ "$(cursor)" = off ] || fail "a paste on the command line opened a form"

# Keys typed while the window is too small are not processed; the screen
# comes back as it was (below the status line, whose clock runs on).
below_status() { screen_text main | sed 1d; }
before=$(below_status)
"${TMUX_CMD[@]}" resize-window -t main -x 80 -y 24
wait_for main "80 x 24"
keys main N
keys main -l "Unsichtbar"
settle
"${TMUX_CMD[@]}" resize-window -t main -x 80 -y 25
wait_until "the screen back as it was" eval '[ "$(below_status)" = "$before" ]'
settle
[ "$(cursor)" = off ] || fail "a key typed under the notice opened a form"
has_records 2 || fail "a key typed under the notice stored a record"

keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code $(cat "$WORK/exit.main")"

/usr/bin/python3 - "$dbf" "$expected" <<'EOF' || fail "table contents"
import sys

from dbfread import DBF

table = DBF(sys.argv[1], encoding="cp437", char_decode_errors="strict", load=True)
actual = [(r["NR"], r["MOTIV"], r["ORT"], r["FORMAT"]) for r in table.records]
expected = [("1", "Pfeil  links", "", ""), ("2", sys.argv[2], "", "")]
if actual != expected or table.deleted:
    print("deleted:", table.deleted)
    print("actual:  ", actual)
    print("expected:", expected)
    sys.exit(1)
EOF
echo "PASS typed_and_pasted_text"
