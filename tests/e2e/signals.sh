# SIGTERM and SIGHUP end the program with the tables closed and the
# terminal restored.
source "$(dirname "$0")/lib.sh"

for sig in TERM HUP; do
  start_session "s$sig"
  run_kambri "s$sig"
  past_title "s$sig"
  pid=$(kambri_pid "s$sig") || fail "no process"
  kill -"$sig" "$pid"
  code=$(wait_exit "s$sig")
  [ "$code" != 0 ] || fail "SIG$sig ended with exit code 0"
  sleep 0.3
  screen_text "s$sig" | grep -q "Foto/Dia-Archiv" && fail "terminal not restored after SIG$sig"
  [ "$(file_size "$WORK/KAMBRI.DBF")" = 546 ] || fail "table damaged by SIG$sig"
  [ "$(byte_at "$WORK/KAMBRI.DBF" 545)" = 1a ] || fail "end marker after SIG$sig"
  "${TMUX_CMD[@]}" kill-session -t "s$sig"
done
echo "PASS signals"
