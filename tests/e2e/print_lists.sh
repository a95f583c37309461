# The lists of the print menu ('D', items 1-5) and the labels of a filter
# (item 7) as a new user prints them, over 25 imported photos, with LPT2,
# NLQ and the German printer characters chosen in Install.dat:
# - each list to the screen, paged with its prompt; Esc stops it;
# - the Kurzliste to a file named without a dot (LISTE.TXT), which holds
#   exactly the report, the same bytes LPT2 as a file receives; an existing
#   file is kept when the question is answered N;
# - "KAMBRI.DBF" as the output name is refused and the catalogue unchanged;
# - the labels of the photos taken in Köln, on LPT2 as a file;
# - a list to LPT2 as a command in text mode: UTF-8, umlauts, no control
#   bytes.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

start_session main
run_kambri main
past_title main
keys main Escape
wait_exit main >/dev/null

{
  echo "NR,DATUM,MOTIV,ORT,FORMAT,NOTIZ"
  for n in $(seq 10 34); do
    if ((n % 3 == 0)); then place=Köln; else place=Bonn; fi
    echo "P$n,01.05.19$n,Brücke $n,$place,Dia 24x36,Notiz über $n"
  done
} >"$WORK/rows.csv"
"$KAMBRI_TOOL" import "$WORK/KAMBRI" "$WORK/rows.csv" >"$WORK/import.out" 2>&1 ||
  fail "import: $(cat "$WORK/import.out")"
printf '\x00\x02\x01\x01\x01\x04V1.0' >"$WORK/Install.dat"

records() { od -An -tu4 -j 4 -N 4 "$WORK/KAMBRI.DBF" | tr -d ' '; }
# The report's time of day is that of its own run.
timeless() { sed -E 's/^([0-9]{2}\.[0-9]{2}\.[0-9]{4}) [0-9:]{8}/\1 hh:mm:ss/' "$1"; }
settled() { # FILE: exists and has stopped growing
  [ -s "$1" ] || return 1
  local size
  size=$(file_size "$1")
  sleep 0.3
  [ "$(file_size "$1")" = "$size" ]
}

# choose ITEM ORDER [FILTER]: 'D', the item, the sort order, the filter.
choose() {
  keys main D
  wait_for main "Etikettenauswahl"
  keys main "$1"
  wait_for main "Sortierfolge"
  keys main "$2"
  wait_for main "Bitte Filterwert"
  [ -z "${3:-}" ] || keys main -l "$3"
  keys main Enter
}
back_at_record() {
  wait_for main "Nummer  :"
  screen_text main | grep -qF "Tastendruck zeigt mehr" && fail "the list is still shown"
  return 0
}

keys main "export KAMBRI_LPT2='$WORK/lpt2.prn'" Enter
run_kambri main
past_title main

# Each list to the screen: the Kurzliste page by page to its end, the
# others stopped with Esc at their first full screen.
titles=("Kurzliste" "Gesamtliste" "Standortliste" "Verleihliste" "Filmliste")
for item in 1 2 3 4 5; do
  choose "$item" 1
  wait_for main "1. Bildschirmausgabe"
  keys main 1
  wait_for main "Tastendruck zeigt mehr"
  screen_text main | grep -qF "${titles[item - 1]} der Fotos und Dias" ||
    fail "list $item: no title on its first page"
  screen_text main | grep -qF "P10 " || fail "list $item: first photo not on the first page"
  if [ "$item" = 1 ]; then
    keys main Space
    wait_for main "P34 "
    screen_text main | grep -qF "eite Nr. 2" || fail "no second page"
    wait_for main "Ende des Reports"
    keys main Space
  else
    keys main Escape
  fi
  back_at_record
done

# The Kurzliste to LISTE.TXT: the existing file is kept with N, replaced
# with J.
printf 'alt' >"$WORK/LISTE.TXT"
for answer in n j; do
  choose 1 1
  wait_for main "1. Bildschirmausgabe"
  keys main 3
  wait_for main "Dateiname:"
  keys main -l "liste"
  keys main Enter
  wait_for main "Datei LISTE.TXT existiert. Überschreiben [J/N] ?"
  keys main "$answer"
  back_at_record
  [ "$answer" = j ] || [ "$(cat "$WORK/LISTE.TXT")" = alt ] || fail "LISTE.TXT overwritten after N"
done
wait_until "LISTE.TXT written" settled "$WORK/LISTE.TXT"
[ "$(head -c 14 "$WORK/LISTE.TXT")" = $'\r\nSeite Nr. 1\r' ] || fail "LISTE.TXT does not start the report"
[ "$(grep -c '^  P[0-9][0-9] ' "$WORK/LISTE.TXT")" = 25 ] || fail "LISTE.TXT: not 25 photos"
LC_ALL=C grep -q $'[\x01-\x09\x0b\x0e-\x1f]' "$WORK/LISTE.TXT" && fail "control bytes in LISTE.TXT"

# "KAMBRI.DBF" is refused in the name field; Esc leaves without a list.
dbf_before=$(md5sum <"$WORK/KAMBRI.DBF")
choose 1 1
wait_for main "1. Bildschirmausgabe"
keys main 3
wait_for main "Dateiname:"
keys main -l "kambri.dbf"
keys main Enter
wait_for main "Falscher Dateiname."
keys main Space
wait_for main "Dateiname: KAMBRI.DBF"
keys main Escape
back_at_record
[ "$(md5sum <"$WORK/KAMBRI.DBF")" = "$dbf_before" ] || fail "KAMBRI.DBF changed"

# The same list to LPT2, a file: the bytes of LISTE.TXT.
choose 1 1
wait_for main "1. Bildschirmausgabe"
keys main 2
wait_until "list on LPT2" settled "$WORK/lpt2.prn"
back_at_record
[ "$(timeless "$WORK/lpt2.prn")" = "$(timeless "$WORK/LISTE.TXT")" ] ||
  fail "LPT2 and LISTE.TXT differ: $(diff <(timeless "$WORK/lpt2.prn") <(timeless "$WORK/LISTE.TXT") | head -5)"

# The labels of the photos taken in Köln (sort order Ort), on LPT2: NLQ
# and the German printer characters, eight labels.
rm -f "$WORK/lpt2.prn"
choose 7 4 "kö"
wait_until "labels on LPT2" settled "$WORK/lpt2.prn"
back_at_record
[ "$(grep -c '^.x1Nr\. P' "$WORK/lpt2.prn")" = 8 ] || fail "not the eight labels of Köln: $(grep -a 'Nr\.' "$WORK/lpt2.prn")"
[ "$(grep -c 'K|ln' "$WORK/lpt2.prn")" = 8 ] || fail "German printer characters"
grep -q "Bonn" "$WORK/lpt2.prn" && fail "a label of Bonn"
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code"
[ "$(records)" = 25 ] || fail "catalogue has $(records) records"

# LPT2 as a command in text mode: the Gesamtliste as UTF-8.
keys main "export KAMBRI_LPT2='|dd of=$WORK/lp.txt status=none' KAMBRI_LPT2_MODE=text" Enter
run_kambri main
past_title main
choose 2 1
wait_for main "1. Bildschirmausgabe"
keys main 2
wait_until "list through the command" settled "$WORK/lp.txt"
back_at_record
grep -q "Köln" "$WORK/lp.txt" || fail "no Köln in the text-mode list"
grep -q "Notiz über 33" "$WORK/lp.txt" || fail "notes missing in the text-mode list"
LC_ALL=C grep -q $'[\x01-\x09\x0b\x0e-\x1f]' "$WORK/lp.txt" && fail "control bytes in the text-mode list"
iconv -f UTF-8 -t UTF-8 "$WORK/lp.txt" >/dev/null || fail "the text-mode list is not UTF-8"
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code"
echo "PASS print_lists"
