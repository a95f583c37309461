# An installation: `cmake --install` (what `make install PREFIX=...` runs)
# puts kambri and kambri-tool into PREFIX/bin and the data files into
# PREFIX/share/kambri, and the installed program finds them there without
# KAMBRI_DATA, started in a directory of the user's own.
source "$(dirname "$0")/lib.sh"

build=$(dirname "$(dirname "$KAMBRI_BIN")")
prefix="$WORK/prefix"
cmake --install "$build" --prefix "$prefix" >"$WORK/install.out" || fail "install: $(cat "$WORK/install.out")"
for file in bin/kambri bin/kambri-tool share/kambri/COLOR.LIB share/kambri/MONO.LIB; do
  [ -e "$prefix/$file" ] || fail "not installed: $file"
done

unset KAMBRI_DATA
start_session main
mkdir "$WORK/Fotos"
keys main "cd '$WORK/Fotos'" Enter
KAMBRI_BIN="$prefix/bin/kambri"
run_kambri main
past_title main
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code $(cat "$WORK/exit.main")"
[ -e "$WORK/Fotos/KAMBRI.DBF" ] || fail "no catalogue made in the user's directory"
"$prefix/bin/kambri-tool" check "$WORK/Fotos" >"$WORK/check.out" || fail "check: $(cat "$WORK/check.out")"

# The files it uses are the installation's, not the build's: without the
# installed screen library it reports the library missing.
rm "$prefix/share/kambri/COLOR.LIB"
run_kambri main
wait_for main "Library: COLOR.LIB nicht gefunden."
keys main Space
[ "$(wait_exit main)" = 2 ] || fail "without the installed library: exit code $(cat "$WORK/exit.main")"
echo "PASS installed"
