# Appending on a full disk loses nothing. The catalogue lives on a 600 KB
# tmpfs that is then filled up; records are appended on the record screen
# until one does not fit: its append shows the disk-full error in the
# error box, and the form comes back with the typed values. Once space is
# freed, ^W stores that same record. Afterwards every record the screen
# acknowledged is in the table, each once, as python3-dbfread reads it, and
# the indexes pass the check. It runs on a new catalogue, where the table
# is the first file to need another page, and on one of 85 imported
# records, where an index file is: an append failing in its keys is taken
# back as one failing in its record.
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

DISKS=()
unmount_disks() {
  "${TMUX_CMD[@]}" kill-server 2>/dev/null || true
  for disk in "${DISKS[@]}"; do
    umount "$disk" 2>/dev/null || umount -l "$disk" 2>/dev/null || true
  done
  cleanup
}
trap unmount_disks EXIT
start_session main

# append_until_full PRELOAD: a catalogue of PRELOAD imported records on a
# new tmpfs, filled up, then records appended until one is refused.
append_until_full() {
  local preload=$1 disk="$WORK/disk$1" i nr
  mkdir "$disk"
  mount -t tmpfs -o size=600k tmpfs "$disk" || fail "cannot mount a tmpfs"
  DISKS+=("$disk")
  keys main "cd '$disk'" Enter
  run_kambri main
  past_title main
  wait_until "the command line" stored "Nummer"
  local imported=()
  if [ "$preload" -gt 0 ]; then
    keys main Escape
    [ "$(wait_exit main)" = 0 ] || fail "exit code $(cat "$WORK/exit.main")"
    echo "NR,MOTIV" >"$WORK/preload.csv"
    for i in $(seq -w 1 "$preload"); do
      echo "P$i,Motiv $i" >>"$WORK/preload.csv"
      imported+=("P$i")
    done
    "$KAMBRI_TOOL" import "$disk/KAMBRI.DBF" "$WORK/preload.csv" >"$WORK/import.out" 2>&1 ||
      fail "import: $(cat "$WORK/import.out")"
    run_kambri main
    past_title main
    wait_until "the command line" stored "P01"
  fi

  # Fill the disk to its last byte.
  dd if=/dev/zero of="$disk/filler" bs=1k 2>/dev/null || true
  [ "$(df --output=avail -k "$disk" | tail -1 | tr -d ' ')" = 0 ] || fail "the disk is not full"

  local acknowledged=() refused="" full_file=""
  for i in $(seq -w 1 60); do
    nr="R$i"
    keys main n
    wait_until "the form for $nr" form_with "Nummer"
    keys main "$nr"
    keys main C-w
    wait_until "$nr stored or refused" stored_or_refused "$nr"
    if box_shown; then
      refused=$nr
      full_file=$(screen_text main | grep -oE 'KAMBRI[0-9]?\.(IND|DBF|DBT)' | head -1 || true)
      [ -n "$full_file" ] || fail "the error box names no file"
      break
    fi
    acknowledged+=("$nr")
  done
  [ -n "$refused" ] || fail "60 records fitted on the full disk"

  # Space freed, the box acknowledged: the form with the typed number, and
  # ^W stores it.
  rm "$disk/filler"
  keys main Space
  wait_until "the form again with $refused" form_with "$refused"
  keys main C-w
  wait_until "$refused stored after space was freed" stored_steady "$refused"
  acknowledged+=("$refused")

  keys main Escape
  [ "$(wait_exit main)" = 0 ] || fail "exit code $(cat "$WORK/exit.main")"

  local numbers
  numbers=$("$PYTHON" - "$disk/KAMBRI.DBF" <<'PY'
import sys
import dbfread
for record in dbfread.DBF(sys.argv[1], encoding='cp437'):
    print(record['NR'].strip())
PY
  ) || fail "python3-dbfread cannot read the table"
  local expected
  expected=$(printf '%s\n' "${imported[@]}" "${acknowledged[@]}" | sed '/^$/d')
  [ "$numbers" = "$expected" ] ||
    fail "table holds $(echo "$numbers" | wc -l) records: $(echo $numbers), expected: $(echo $expected)"

  "$KAMBRI_TOOL" check "$disk" >"$WORK/check.out" 2>&1 || fail "check: $(cat "$WORK/check.out")"
  echo "disk_full after $preload imported: ${#acknowledged[@]} records, $refused refused on the full disk in $full_file"
}

append_until_full 0
append_until_full 85
echo "PASS disk_full"
