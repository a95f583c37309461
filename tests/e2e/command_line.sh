# The command line: after the title screen the bar stands on "Neu" with its
# help text on row 25; Left, Right and Tab move the bar and the help text
# follows; a command's letter in either case (ä or Ä for "Ändern") chooses
# it; Esc on the command line ends the program.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8 # the pane text is UTF-8; substrings count characters

row() { screen_text main | sed -n "${1}p"; }

# The cursor as COLUMN,ROW (1-based), or "off" when hidden.
cursor() {
  local flag x y
  read -r flag x y < <("${TMUX_CMD[@]}" display -p -t main '#{cursor_flag} #{cursor_x} #{cursor_y}')
  if [ "$flag" = 1 ]; then echo "$((x + 1)),$((y + 1))"; else echo off; fi
}

# help_is TEXT: until row 25 shows the help text.
help_is() {
  local i
  for ((i = 0; i < 100; i++)); do
    [ "$(row 25 | sed 's/ *$//')" = " $1" ] && return 0
    sleep 0.1
  done
  fail "help line is '$(row 25)', not '$1'"
}

# form_opens KEY: the key opens the record form (cursor in the number
# field) and Esc leaves it again for the command line.
form_opens() {
  local i
  keys main "$1"
  for ((i = 0; i < 100; i++)); do
    [ "$(cursor)" = 21,4 ] && break
    sleep 0.1
  done
  [ "$(cursor)" = 21,4 ] || fail "'$1' did not open the record form (cursor $(cursor))"
  keys main Escape
  for ((i = 0; i < 100; i++)); do
    [ "$(cursor)" = off ] && return 0
    sleep 0.1
  done
  fail "Esc did not leave the form opened by '$1'"
}

start_session main 80 25 tmux-256color
run_kambri main
wait_for main "Bitte eine Taste"
keys main Space
wait_for main "Nummer  :"

row 24 | grep -q "Neu  Ändern  Löschen  Suchen  Gehe-zu  Tabelle  Memo  Drucken  Optionen  Ende" ||
  fail "command line missing on row 24"
help_is "Anfügen eines neuen Fotos/DIAS"
keys main Right
help_is "Aktuellen Datensatz ändern"
keys main Tab
help_is "Aktuell angezeigtes Foto/DIA löschen"
keys main Left
help_is "Aktuellen Datensatz ändern"
keys main Left Left
help_is "Programm beenden und Rückkehr zum Betriebssystem"

for key in n N ä Ä; do form_opens "$key"; done

keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code"
echo "PASS command_line"
