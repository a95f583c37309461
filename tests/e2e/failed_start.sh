# Starts that cannot go on end with their error, after the error screen,
# and close what they opened. Without its screen library (KAMBRI_DATA at
# an empty directory) the program shows the library's error line, then
# the error screen, and ends with the error number. An index that can be
# neither built nor opened (a directory in its place) ends the program,
# and kambri-tool's import, with that error; what they opened is closed
# before the end, so that nothing gives memory back to a platform that is
# gone (checked with ASan's detection of stack use after return).
source "$(dirname "$0")/lib.sh"

export ASAN_OPTIONS="detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

# run_with_asan NAME [KAMBRI_DATA]: the program, its stderr in $WORK/stderr.NAME.
run_with_asan() {
  local name=$1 data=${2:-${KAMBRI_DATA:-}}
  rm -f "$WORK/exit.$name"
  keys "$name" "clear; KAMBRI_DATA='$data' ASAN_OPTIONS='$ASAN_OPTIONS' '$KAMBRI_BIN' \
2>'$WORK/stderr.$name'; echo \$? > '$WORK/exit.$name'" Enter
}

no_sanitizer_report() {
  if grep -q "Sanitizer" "$1"; then
    fail "sanitizer report in $1: $(head -5 "$1")"
  fi
}

start_session main

# No screen library.
mkdir "$WORK/empty"
run_with_asan main "$WORK/empty"
wait_for main "Fehler #   2 Library: COLOR.LIB nicht gefunden."
keys main Space
[ "$(wait_exit main)" = 2 ] || fail "without library: exit code $(cat "$WORK/exit.main")"
grep -q "Fehler Nr.   2 (Datei nicht gefunden)" "$WORK/stderr.main" ||
  fail "without library: no error screen: $(cat "$WORK/stderr.main")"
grep -q "Library: COLOR.LIB nicht gefunden. \[OpenLibrary\]" "$WORK/stderr.main" ||
  fail "without library: no context: $(cat "$WORK/stderr.main")"
no_sanitizer_report "$WORK/stderr.main"
[ ! -e "$WORK/KAMBRI.DBF" ] || fail "without library: the catalogue was created"

# A first start makes the catalogue; then the last index cannot be made.
run_kambri main
past_title main
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "first start exit code"
rm "$WORK/KAMBRI4.IND"
mkdir "$WORK/KAMBRI4.IND"

run_with_asan main
[ "$(wait_exit main 30)" = 5 ] || fail "index not made: exit code $(cat "$WORK/exit.main")"
grep -q "Fehler Nr.   5 (Dateizugriff verweigert)" "$WORK/stderr.main" ||
  fail "index not made: no error screen: $(cat "$WORK/stderr.main")"
grep -q "KAMBRI4.IND" "$WORK/stderr.main" || fail "index not made: file not named"
no_sanitizer_report "$WORK/stderr.main"
for n in 0 1 2 3; do
  [ "$(od -An -tx1 -N 2 "$WORK/KAMBRI$n.IND" | tr -d ' \n')" = 3154 ] ||
    fail "KAMBRI$n.IND not closed with its finished mark"
done

printf 'NR\nX1\n' >"$WORK/rows.csv"
rc=0
(cd "$WORK" && "$KAMBRI_TOOL" import KAMBRI rows.csv) >"$WORK/import.out" 2>"$WORK/import.err" || rc=$?
[ "$rc" = 2 ] || fail "import exit code $rc: $(cat "$WORK/import.err")"
grep -q "Fehler Nr. 5" "$WORK/import.err" || fail "import error not reported: $(cat "$WORK/import.err")"
no_sanitizer_report "$WORK/import.err"
echo "PASS failed_start"
