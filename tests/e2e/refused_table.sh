# A corrupt catalogue table gives the error screen with 210 and exit code
# 210, leaving the file untouched; a second copy started on a catalogue in
# use ends with the sharing error 32 while the first runs on undisturbed.
source "$(dirname "$0")/lib.sh"

start_session main
run_kambri main
past_title main
keys main Escape
wait_exit main >/dev/null
cp "$WORK/KAMBRI.DBF" "$WORK/good.dbf"

corrupt() {  # NAME: writes a broken copy of the good table
  cp "$WORK/good.dbf" "$WORK/KAMBRI.DBF"
  case $1 in
    version) printf '\x05' | dd of="$WORK/KAMBRI.DBF" bs=1 seek=0 conv=notrunc status=none ;;
    truncated) head -c 100 "$WORK/good.dbf" > "$WORK/KAMBRI.DBF" ;;
    reclen0) printf '\x00\x00' | dd of="$WORK/KAMBRI.DBF" bs=1 seek=10 conv=notrunc status=none ;;
  esac
}

for kind in version truncated reclen0; do
  corrupt $kind
  before=$(md5sum < "$WORK/KAMBRI.DBF")
  run_kambri main
  wait_for main "Fehler Nr. 210"
  screen_text main | grep -q "Programmhalt." || fail "$kind: no halt text"
  screen_text main | grep -q "Keine dBASE-Datei" || fail "$kind: no message"
  [ "$(wait_exit main)" = 210 ] || fail "$kind: exit code"
  # The message names the file by the path it has on this system.
  "${TMUX_CMD[@]}" capture-pane -p -J -t main |
    grep -qF "$(cd "$WORK" && pwd -P)/KAMBRI.DBF ist keine dBASE Datei." ||
    fail "$kind: the table not named by its path"
  [ "$(md5sum < "$WORK/KAMBRI.DBF")" = "$before" ] || fail "$kind: file changed"
done

cp "$WORK/good.dbf" "$WORK/KAMBRI.DBF"
run_kambri main
past_title main
start_session second
run_kambri second
[ "$(wait_exit second)" = 32 ] || fail "second copy exit code $(cat "$WORK/exit.second")"
screen_text main | grep -q "Foto/Dia-Archiv" || fail "first copy disturbed"
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "first copy exit code"
echo "PASS refused_table"
