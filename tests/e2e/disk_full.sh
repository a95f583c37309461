# Appending on a full disk loses nothing. The catalogue lives on a 600 KB
# tmpfs that is then filled up; records are appended on the record screen
# until one does not fit: its append shows the disk-full error in the
# error box, and the form comes back with the typed values. Once space is
# freed, ^W stores that same record. Afterwards every record the screen
# acknowledged is in the table, each once, as python3-dbfread reads it.
#
# The tmpfs is mounted in a mount namespace of this scenario's own (as
# root, or as any user through a user namespace), so that no mount
# outlives it; where neither can be had, the scenario fails.
if [ -z "${KAMBRI_E2E_NAMESPACE:-}" ]; then
  export KAMBRI_E2E_NAMESPACE=1
  if [ "$(id -u)" = 0 ]; then
    namespace=(unshare --mount --propagation private)
  else
    namespace=(unshare --user --map-root-user --mount --propagation private)
  fi
  "${namespace[@]}" true 2>/dev/null || {
    echo "FAIL: no mount namespace for the tmpfs (${namespace[*]})"
    exit 1
  }
  exec "${namespace[@]}" bash "$0" "$@"
fi

source "$(dirname "$0")/lib.sh"

PYTHON=/usr/bin/python3
"$PYTHON" -c 'import dbfread' 2>/dev/null || fail "python3-dbfread is not installed"

# The tmux server runs inside the namespace, where the user may be mapped
# to root: its socket goes with the scenario's files, not to /tmp/tmux-0.
export TMUX_TMPDIR="$WORK"
DISK="$WORK/disk"
mkdir "$DISK"
mount -t tmpfs -o size=600k tmpfs "$DISK" || fail "cannot mount a tmpfs"
unmount_disk() {
  "${TMUX_CMD[@]}" kill-server 2>/dev/null || true
  umount "$DISK" 2>/dev/null || umount -l "$DISK" 2>/dev/null || true
  cleanup
}
trap unmount_disk EXIT

export LC_ALL=C.UTF-8 # the pane text is UTF-8
row() { screen_text main | sed -n "${1}p"; }
box_shown() { screen_text main | grep -qF "Fehler Nr. 101 (Disketten-/Festplattenschreibfehler)"; }
# stored NR: the command line again, with the record on the screen.
stored() { [ "$(cursor)" = off ] && row 4 | grep -qF "$1" && ! box_shown; }
# An error box may follow a moment after the record was drawn (a later
# step of the same command failing): stored only when it stays so.
stored_steady() { stored "$1" && sleep 0.3 && stored "$1"; }
stored_or_refused() { box_shown || stored_steady "$1"; }
form_with() { [ "$(cursor)" != off ] && row 4 | grep -qF "$1" && ! box_shown; }

start_session main
keys main "cd '$DISK'" Enter
run_kambri main
past_title main
wait_until "the command line" stored "Nummer"

# Fill the disk to its last byte.
dd if=/dev/zero of="$DISK/filler" bs=1k 2>/dev/null || true
[ "$(df --output=avail -k "$DISK" | tail -1 | tr -d ' ')" = 0 ] || fail "the disk is not full"

acknowledged=()
refused=""
for i in $(seq -w 1 60); do
  nr="R$i"
  keys main n
  wait_until "the form for $nr" form_with "Nummer"
  keys main "$nr"
  keys main C-w
  wait_until "$nr stored or refused" stored_or_refused "$nr"
  if box_shown; then
    refused=$nr
    break
  fi
  acknowledged+=("$nr")
done
[ -n "$refused" ] || fail "60 records fitted on the full disk"
[ "${#acknowledged[@]}" -ge 1 ] || fail "not one record fitted before the error"

# Space freed, the box acknowledged: the form with the typed number, and
# ^W stores it.
rm "$DISK/filler"
keys main Space
wait_until "the form again with $refused" form_with "$refused"
keys main C-w
wait_until "$refused stored after space was freed" stored_steady "$refused"
acknowledged+=("$refused")

keys main Escape
[ "$(wait_exit main)" = 0 ] || fail "exit code $(cat "$WORK/exit.main")"

numbers=$("$PYTHON" - "$DISK/KAMBRI.DBF" <<'EOF'
import sys
import dbfread
for record in dbfread.DBF(sys.argv[1], encoding='cp437'):
    print(record['NR'].strip())
EOF
) || fail "python3-dbfread cannot read the table"
[ "$numbers" = "$(printf '%s\n' "${acknowledged[@]}")" ] ||
  fail "table holds $(echo "$numbers" | wc -l) records: $(echo $numbers), acknowledged: ${acknowledged[*]}"

"$KAMBRI_TOOL" check "$DISK" >"$WORK/check.out" 2>&1 || fail "check: $(cat "$WORK/check.out")"
echo "PASS disk_full (${#acknowledged[@]} records, $refused refused on the full disk)"
