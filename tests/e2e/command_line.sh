# The command line: after the title screen the bar stands on "Neu" with its
# help text on row 25; Left, Right and Tab move the bar and the help text
# follows; a command's letter in either case (ä or Ä for "Ändern") chooses
# it; Esc on the command line ends the program.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8 # the pane text is UTF-8; substrings count characters

row() { screen_text main | sed -n "${1}p"; }

help_shown() { [ "$(row 25 | sed 's/ *$//')" = " $1" ]; }
help_is() { wait_until "help line '$1'" help_shown "$1"; }
cursor_at() { [ "$(cursor)" = "$1" ]; }

# form_opens KEY: the key opens the record form (cursor in the number
# field) and Esc leaves it again for the command line.
form_opens() {
  keys main "$1"
  wait_until "'$1' opens the record form" cursor_at 21,4
  keys main Escape
  wait_until "Esc leaves the form opened by '$1'" cursor_at off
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
