# First start in an empty directory: the settings file, the catalogue table
# and its memo file are created; Esc ends the program with exit code 0 and
# gives the terminal back.
source "$(dirname "$0")/lib.sh"

start_session main
run_kambri main
past_title main
wait_for main "$(date +%d.%m.%Y)"

[ "$(file_size "$WORK/Install.dat")" = 10 ] || fail "Install.dat is not 10 bytes"
[ "$(od -An -tx1 -N 5 "$WORK/Install.dat" | tr -d ' \n')" = 0401000001 ] || fail "Install.dat defaults"

dbf="$WORK/KAMBRI.DBF"
[ "$(file_size "$dbf")" = 546 ] || fail "KAMBRI.DBF is $(file_size "$dbf") bytes, not 546"
[ "$(byte_at "$dbf" 0)" = 83 ] || fail "version byte"
[ "$(od -An -tu2 -j 8 -N 2 "$dbf" | tr -d ' ')" = 545 ] || fail "header length"
[ "$(od -An -tu2 -j 10 -N 2 "$dbf" | tr -d ' ')" = 308 ] || fail "record length"
[ "$(byte_at "$dbf" 29)" = 01 ] || fail "code page mark"
[ "$(byte_at "$dbf" 544)" = 0d ] || fail "field list terminator"
[ "$(byte_at "$dbf" 545)" = 1a ] || fail "end marker"
[ "$(od -An -tu1 -j 1 -N 3 "$dbf" | tr -s ' ')" = " $(( $(date +%Y) - 1900 )) $((10#$(date +%m))) $((10#$(date +%d)))" ] \
  || fail "update date"
[ "$(file_size "$WORK/KAMBRI.DBT")" = 513 ] || fail "KAMBRI.DBT is not 513 bytes"

keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code $(cat "$WORK/exit.main")"
sleep 0.3
screen_text main | grep -q "Foto/Dia-Archiv" && fail "terminal not restored"
[ "$(file_size "$dbf")" = 546 ] || fail "KAMBRI.DBF changed on exit"

# A second start reuses the files.
run_kambri main
past_title main
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "second start exit code"
echo "PASS first_start"
