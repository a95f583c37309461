# kambri-tool browse as a new user would use it: a table written by
# another program (python3-dbf) is edited full screen — a cell changed,
# a record appended, one deleted and the table packed, a record reached
# with F5, a text found with F8, the command changed with F7 — and
# python3-dbf reads back exactly those changes. The catalogue is browsed
# with its five indexes (F6 finds by NR); after edits, an append, a delete
# and a pack kambri-tool check accepts it, and the program's table view
# still refuses every edit.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8 # the pane text is UTF-8; substrings count characters
[ -n "$KAMBRI_TOOL" ] || fail "no kambri-tool given"
/usr/bin/python3 -c "import dbf" 2>/dev/null || fail "python3-dbf is not installed"

cd "$WORK"
/usr/bin/python3 - <<'EOF'
import dbf
t = dbf.Table('ORTE.DBF', 'NAME C(10); ORT C(12); ANZAHL N(4,0); FARBE L',
              codepage='cp437', dbf_type='db3')
t.open(dbf.READ_WRITE)
for r in [('Anna', 'Hamburg', 3, True), ('Bernd', 'Köln', 17, False),
          ('Clara', 'Berlin', 0, True), ('Dora', 'Bremen', 5, False)]:
    t.append(r)
t.close()
c = dbf.Table('KAMBRI.DBF',
              'NR C(10); VOM D; DATUM C(10); MOTIV C(57); ORT C(57); FARBE L; '
              'FORMAT C(20); FILM C(18); BELICHT C(18); BLENDE C(18); FOTOMAG C(10); '
              'FOTOLAG C(10); NEGAMAG C(10); NEGALAG C(10); VERLIEHEN C(40); NOTIZ M',
              codepage='cp437', dbf_type='db3')
c.open(dbf.READ_WRITE)
for nr, motiv in [('A3', 'Taufe'), ('A1', 'Hochzeit'), ('A2', 'Urlaub')]:
    c.append({'nr': nr, 'motiv': motiv, 'ort': 'Bonn', 'farbe': True, 'format': 'Dia'})
c.close()
EOF

start_session main
# run_browse ARGS...: the tool's browse; its exit code lands in exit.main.
run_browse() {
  rm -f "$WORK/exit.main"
  keys main "clear; '$KAMBRI_TOOL' browse $*; echo \$? > '$WORK/exit.main'" Enter
}
row() { screen_text main | sed -n "${1}p"; }
# wait_row N TEXT: until screen row N starts with TEXT.
wait_row() {
  local i
  for ((i = 0; i < 150; i++)); do
    [[ "$(row "$1")" == "$2"* ]] && return 0
    sleep 0.1
  done
  fail "row $1 never started with: $2"
}

# --- A foreign table, without index -------------------------------------
run_browse ORTE.DBF
wait_for main "F7=Befehl"
wait_row 3 "Anna      │Hamburg     │   3  │J"

# "Hamburg" edited to "Bonn" (F2 starts behind the text).
keys main Right F2 BSpace BSpace BSpace BSpace BSpace BSpace BSpace
keys main -l Bonn
keys main Enter
wait_row 3 "Anna      │Bonn        │"

# F3: a new record, edited field by field.
keys main F3
wait_for main "Datensätze anhängen? N"
keys main j
wait_row 7 "          │"
keys main -l Emil
keys main Enter
keys main -l Essen
keys main Enter
wait_row 7 "Emil      │Essen       │   0  │N"

# Ctrl+U marks Bernd deleted, F4 packs him away.
keys main Home Down C-u
wait_for main "Del"
keys main F4
wait_for main "Entfernung aller zum Löschen markierter Datensätze? (Packen)"
keys main j
wait_row 4 "Clara     │Berlin"
wait_for main "Rec:1/4"

# F5 to record 3, F8 finds "essen" in record 4.
keys main F5
wait_for main "Zum Datensatz      1"
keys main C-y 3 Enter
wait_for main "Rec:3/4"
wait_row 3 "Dora      │Bremen"
keys main F8
wait_for main "Suche:"
keys main -l essen
keys main Enter
wait_for main "Rec:4/4"
# No index: F6 refuses.
keys main F6
wait_for main "Kein Index offen. Finde Datensätze nicht erlaubt. Taste drücken..."
keys main Enter
# F7: the columns the new command names.
keys main F7
wait_for main "Browse Command"
keys main C-y
keys main -l "FIELDS [ORT NAME] COMMAND"
keys main Enter
wait_row 2 "ORT──────────NAME──"
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "browse of ORTE.DBF: exit code"

/usr/bin/python3 - <<'EOF' || fail "python3-dbf read other records"
import sys, dbf
t = dbf.Table('ORTE.DBF')
t.open()
rows = [(r.name.strip(), r.ort.strip(), r.anzahl, r.farbe, dbf.is_deleted(r)) for r in t]
expected = [('Anna', 'Bonn', 3, True, False), ('Clara', 'Berlin', 0, True, False),
            ('Dora', 'Bremen', 5, False, False), ('Emil', 'Essen', 0, False, False)]
if rows != expected:
    print(rows)
    sys.exit(1)
EOF
[ "$(file_size ORTE.DBF)" = $((32 * 5 + 1 + 4 * 28 + 1)) ] || fail "ORTE.DBF size $(file_size ORTE.DBF)"

# --- The catalogue, with its five indexes -------------------------------
run_browse KAMBRI.DBF
wait_for main "KL: 16║A1"
# NR controls the order.
wait_row 3 "A1        │"
wait_row 5 "A3        │"
keys main F6
wait_for main "Finde: A1"
keys main -l A3
keys main Enter
wait_row 3 "A3        │"
# NR A3 becomes A0 and moves first; the cursor follows it.
keys main -l A0
keys main C-y Enter
wait_row 3 "A0        │"
wait_row 4 "A1        │"
# A new photo A9, then A1 deleted and packed away.
keys main F3
wait_for main "Datensätze anhängen? N"
keys main j
keys main -l A9
keys main Enter Up Down
wait_for main "Rec:4/4"
# Home: the record the browse started on, A1.
keys main Home C-u
wait_for main "Del"
keys main F4
wait_for main "(Packen)"
keys main j
wait_for main "/3 "
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "browse of KAMBRI.DBF: exit code"
"$KAMBRI_TOOL" check "$WORK" >"$WORK/check.out" 2>&1 || fail "check: $(cat "$WORK/check.out")"
/usr/bin/python3 - <<'EOF' || fail "catalogue records"
import sys, dbf
t = dbf.Table('KAMBRI.DBF')
t.open()
nrs = sorted(r.nr.strip() for r in t if not dbf.is_deleted(r))
if nrs != ['A0', 'A2', 'A9']:
    print(nrs)
    sys.exit(1)
EOF

# --- The program's table view refuses editing ---------------------------
before=$(md5sum < KAMBRI.DBF)
run_kambri main
past_title main
keys main T
wait_for main "Beenden mit -ESC- oder -Enter-"
keys main F2 x C-u F3 F4 F7
keys main -l Bonn
sleep 0.5
keys main Escape
table_view_closed() { ! screen_text main | grep -qF "Beenden mit -ESC-"; }
wait_until "the table view closes" table_view_closed
keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "kambri: exit code $(cat "$WORK/exit.main")"
[ "$(md5sum < KAMBRI.DBF)" = "$before" ] || fail "the table view changed the catalogue"
echo "PASS browse_tool"
