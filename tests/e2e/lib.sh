# Helpers for the end-to-end scenarios: the real program in a private tmux
# server at 80 x 25 in a fresh directory.
set -euo pipefail

KAMBRI_BIN=$1
KAMBRI_TOOL=${2:-}
command -v tmux >/dev/null || { echo "FAIL: tmux is not installed"; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kambri-e2e.XXXXXX")
SOCKET="kambri-e2e-$$"
TMUX_CMD=(tmux -L "$SOCKET" -f /dev/null)

cleanup() {
  "${TMUX_CMD[@]}" kill-server 2>/dev/null || true
  # The program may still be writing its files as the server goes down.
  for _ in 1 2 3 4 5; do rm -rf "$WORK" 2>/dev/null && return 0; sleep 0.2; done
  rm -rf "$WORK"
}
trap cleanup EXIT
# A command failing outside a check names itself, so that a failed run in
# CI says where it stopped.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND"' ERR

fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  screen_text || true
  exit 1
}

# start_session NAME [COLS ROWS [TERM]]: a shell in $WORK, ready for commands.
start_session() {
  local name=$1 cols=${2:-80} rows=${3:-25} term=${4:-screen}
  "${TMUX_CMD[@]}" new-session -d -s "$name" -x "$cols" -y "$rows" \
    "cd '$WORK' && exec env -i HOME='$WORK' PATH='$PATH' TERM='$term' LANG=C.UTF-8 \
      KAMBRI_DATA='${KAMBRI_DATA:-}' COUNTRY=49 bash --noprofile --norc"
  "${TMUX_CMD[@]}" set-option -t "$name" -g status off >/dev/null
}

# run_kambri NAME: starts the program; its exit code lands in $WORK/exit.<NAME>.
run_kambri() {
  local name=$1
  rm -f "$WORK/exit.$name"
  "${TMUX_CMD[@]}" send-keys -t "$name" "clear; '$KAMBRI_BIN'; echo \$? > '$WORK/exit.$name'" Enter
}

screen_text() { "${TMUX_CMD[@]}" capture-pane -p -t "${1:-main}"; }

# wait_for NAME TEXT [SECONDS]: until the pane shows TEXT.
wait_for() {
  local name=$1 text=$2 limit=${3:-15} i
  for ((i = 0; i < limit * 10; i++)); do
    screen_text "$name" | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "screen of $name never showed: $text"
}

# wait_exit NAME [SECONDS]: prints the program's exit code once it ended.
wait_exit() {
  local name=$1 limit=${2:-15} i
  for ((i = 0; i < limit * 10; i++)); do
    if [ -s "$WORK/exit.$name" ]; then cat "$WORK/exit.$name"; return 0; fi
    sleep 0.1
  done
  fail "program in $name did not end"
}

# past_title NAME: waits for the title screen and leaves it with a key.
past_title() {
  wait_for "$1" "Bitte eine Taste"
  keys "$1" Space
  wait_for "$1" "Nummer  :"
}

# wait_until DESCRIPTION COMMAND...: until COMMAND succeeds.
wait_until() {
  local what=$1 i
  shift
  for ((i = 0; i < 150; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  fail "never: $what"
}

# cursor [NAME]: the cursor as COLUMN,ROW (1-based), or "off" when hidden.
cursor() {
  local flag x y
  read -r flag x y < <("${TMUX_CMD[@]}" display -p -t "${1:-main}" '#{cursor_flag} #{cursor_x} #{cursor_y}')
  if [ "$flag" = 1 ]; then echo "$((x + 1)),$((y + 1))"; else echo off; fi
}

keys() { local name=$1; shift; "${TMUX_CMD[@]}" send-keys -t "$name" "$@"; }

# byte_at FILE OFFSET: the byte as two hex digits.
byte_at() { od -An -tx1 -j "$2" -N 1 "$1" | tr -d ' \n'; }
file_size() { stat -c %s "$1"; }

# kambri_pid NAME: the program running in the pane's shell (and not any
# other copy that may run on the machine at the same time, such as another
# scenario's).
kambri_pid() {
  local shell
  shell=$("${TMUX_CMD[@]}" display-message -p -t "$1" '#{pane_pid}')
  pgrep -P "$shell" -x "$(basename "$KAMBRI_BIN")"
}
