# The clock ticks at column 42 of the top row; with the colour display
# switched off in Install.dat the program draws from MONO.LIB with the
# monochrome attributes only; the one colour left is the chosen sort
# order's label, which is painted blue on light grey on every display.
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
colours=$("${TMUX_CMD[@]}" capture-pane -e -p -t main | grep -o $'\e\\[[0-9;]*m' | sort -u | tr '\n' ' ')
for sgr in $colours; do
  case $sgr in
    $'\e[m' | $'\e[0m' | $'\e[37m' | $'\e[40m' | $'\e[30m' | $'\e[47m' | $'\e[97m' | $'\e[1m' | $'\e[7m' | $'\e[39m' | $'\e[49m' | $'\e[34m') ;;
    *) fail "monochrome screen uses colour $(printf %q "$sgr")" ;;
  esac
done
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "mono exit code"
echo "PASS clock_and_mono"
