# A terminal smaller than 80 x 25 shows a notice until it is large enough.
source "$(dirname "$0")/lib.sh"

start_session main 80 24
run_kambri main
wait_for main "80 x 25"
screen_text main | grep -q "Foto/Dia-Archiv" && fail "screen drawn in a too small terminal"
"${TMUX_CMD[@]}" resize-window -t main -x 80 -y 25
past_title main
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code"
echo "PASS small_terminal"
