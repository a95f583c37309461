# Printing a label from the print menu ('D', item 6) as a new user would:
# a record typed in, LPT2 chosen in Install.dat with NLQ and the German
# printer characters, and LPT2 a command in text mode (as `lp` would be).
# The command receives UTF-8 with the umlauts and no control bytes; then
# the same label to LPT2 as a file holds the dot-matrix bytes exactly.
source "$(dirname "$0")/lib.sh"

printf '\x04\x02\x01\x01\x01\x00\x00\x00\x00\x00' > "$WORK/Install.dat"
start_session main
keys main "export KAMBRI_LPT2='|dd of=$WORK/lp.txt status=none' KAMBRI_LPT2_MODE=text" Enter
run_kambri main
past_title main

keys main N
wait_for main "Nummer  :"
keys main -l "A12"
keys main Enter Enter
keys main -l "Hochzeit Müller"
keys main Enter
keys main -l "Köln"
keys main Enter
keys main -l "12.05.1987JDia 24x36"
keys main C-w
wait_until "record written" test "$(od -An -tu4 -j 4 -N 4 "$WORK/KAMBRI.DBF" | tr -d ' ')" = 1

keys main D
wait_for main "Etikett einzeln"
keys main 6
wait_until "label printed" test -s "$WORK/lp.txt"
sleep 0.3
expected=$(printf '    Nr. A12  vom 12.05.1987 \n    Hochzeit Müller \n    Köln \n    Format: Dia 24x36 \n    Foto: / \n    Negativ: / \n    \n')
actual=$(tr -d '\r' < "$WORK/lp.txt")
[ "$actual" = "$expected" ] || { echo "label: $(od -c "$WORK/lp.txt" | head -20)"; fail "text-mode label"; }
LC_ALL=C grep -q $'\x1b' "$WORK/lp.txt" && fail "control bytes in the text-mode label"
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code"

# LPT2 as a file: the raw bytes of the original, NLQ and German set.
keys main "unset KAMBRI_LPT2_MODE; export KAMBRI_LPT2='$WORK/lpt2.prn'" Enter
run_kambri main
past_title main
keys main D
wait_for main "Etikett einzeln"
keys main 6
wait_until "label in the file" test -s "$WORK/lpt2.prn"
sleep 0.3
grep -q "Hochzeit M}ller" "$WORK/lpt2.prn" || fail "German printer characters"
[ "$(head -c 3 "$WORK/lpt2.prn")" = $'\x1bx1' ] || fail "NLQ code"
[ "$(LC_ALL=C grep -c $'\x1bx1' "$WORK/lpt2.prn")" = 7 ] || fail "NLQ before every line"
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code"
echo "PASS print_label"
