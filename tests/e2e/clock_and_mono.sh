# The clock ticks at column 42 of the top row; with the colour display
# switched off in Install.dat the terminal gets no colour at all, neither
# from MONO.LIB nor from what the program paints itself, and the chosen
# sort order's label (71h) still differs from the others (70h): reverse
# and underlined against plain reverse.
source "$(dirname "$0")/lib.sh"

clock() { screen_text "$1" | head -1 | cut -c42-51; }

# Box drawing, umlauts and the ticking clock, on a terminal with 256
# colours and on one with 8 (TERM=screen).
for term in tmux-256color screen; do
  name=${term%%-*}
  start_session "$name" 80 25 "$term"
  run_kambri "$name"
  past_title "$name"
  sleep 0.6 # the record screen is drawn; the clock comes with its next tick
  first=$(clock "$name")
  [[ $first =~ ^\ [\ 0-9][0-9]\.[0-9][0-9]\.[0-9][0-9]\ $ ]] || fail "$term: no clock at column 42: '$first'"
  sleep 1.5
  [ "$(clock "$name")" != "$first" ] || fail "$term: clock does not tick"
  screen_text "$name" | grep -q "╔═" || fail "$term: box drawing characters missing"
  screen_text "$name" | grep -q "Aufbewahrung" || fail "$term: record screen labels missing"
  screen_text "$name" | grep -q "Ändern  Löschen" || fail "$term: umlauts of the command line missing"
  keys "$name" Escape
  [ "$(wait_exit "$name")" = 0 ] || fail "$term: exit code"
done

start_session main 80 25 tmux-256color
printf '\x04\x01\x00\x00\x00\x04V1.0' > "$WORK/Install.dat"
run_kambri main
past_title main
# Every SGR parameter on the screen; 39 and 49 are the terminal's own
# colours, any other in 30-49, 90-97 or 100-107 is a colour.
for param in $("${TMUX_CMD[@]}" capture-pane -e -p -t main | grep -oE $'\e\\[[0-9;]*m' |
  grep -oE '[0-9]+' | sort -un); do
  if ((param != 39 && param != 49)) &&
    ((param >= 30 && param <= 49 || param >= 90 && param <= 97 || param >= 100 && param <= 107)); then
    fail "monochrome screen uses colour (SGR $param)"
  fi
done
# attrs_before TEXT: the SGR parameters sent right before TEXT on the
# screen (after default-attribute blanks, so all of them), sorted.
attrs_before() {
  "${TMUX_CMD[@]}" capture-pane -e -p -t main | grep -oP "(\e\[[0-9;]*m)+(?=\Q$1\E)" | head -1 |
    grep -oE '[0-9]+' | sort -n | tr '\n' ' '
}
label=$(attrs_before "Nummer  ")
[ "$label" = "4 7 " ] || fail "chosen sort order's label not reverse + underline: $label"
label=$(attrs_before "Motiv  ")
[ "$label" = "7 " ] || fail "other sort order's label not plain reverse: $label"
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "mono exit code"
echo "PASS clock_and_mono"
