#!/bin/bash
# Help in a real terminal: F1 in ZAVI's browser shows the shipped topic 2 with its links,
# Enter follows the selected link, Esc comes back to topic 2, Esc again to the panel. The
# catalogue directory holds no help files, as on a fresh machine: the help installed with
# the programs serves (beside them in the build tree, in share/dorvex once installed), and
# nothing is copied into the catalogue directory.
set -u
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/config.bash"
work=$(mktemp -d)
export LC_ALL=C.UTF-8
export TMUX_TMPDIR=$work
unset TMUX XDG_CONFIG_HOME XDG_DATA_HOME
export HOME=$work/home  # empty: the first start keeps its catalogue below it
server=dorvex-help-$$
tmux_() { tmux -L "$server" -f /dev/null "$@"; }
cases=0
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  echo "--- pane:"
  tmux_ capture-pane -p -t zavi 2>/dev/null
  exit 1
}

pane_has() { tmux_ capture-pane -p -t zavi 2>/dev/null | grep -qF -- "$1"; }

# Waits up to 10 s for a text in the pane.
wait_for() {
  for _ in $(seq 200); do
    pane_has "$1" && return 0
    sleep 0.05
  done
  fail "$2: no \"$1\" in the pane"
}

key() { tmux_ send-keys -t zavi "$1"; }

# One run of ZAVI in $work/cwd; $1 names the case.
run_case() {
  local name=$1
  # A server of its own: one still shutting down would refuse the new session.
  tmux_ kill-server 2>/dev/null
  cases=$((cases + 1))
  server=dorvex-help-$$-$cases
  tmux_ new-session -d -s zavi -x 80 -y 25 \
    "cd '$work/cwd' && env TERM=xterm-256color '$bin/zavi'; echo EXIT=\$?; sleep 600" ||
    fail "$name: tmux did not start"
  if [ "$name" = "first run" ]; then
    # The first start: the form on the defaults, F10 saves it, then help topic 1.
    wait_for "KONFIGURIRANJE KATALOGA..." "$name: form"
    key F10
    wait_for "HELP Sustav 1.0" "$name: first help"
    key Escape
  fi
  wait_for "(F1-Help)  (ESC-Izlaz)" "$name: browser"
  key F1
  wait_for "HELP Sustav 1.0" "$name: F1"
  wait_for "PREGLEDNIK DATOTEKA" "$name: topic 2"
  wait_for "STRELICA GORE,DOLE-Opcije  PGUP,PGDN-Pomicanje gore-dole          ENTER-Odabir" \
    "$name: key line"
  # Its links, their markup gone: the first one is selected on opening.
  wait_for "naredba iz tablice ekstenzija" "$name: first link"
  tmux_ capture-pane -e -p -t zavi | grep -q $'naredba iz \e\[[0-9;]*m\(\e\[[0-9;]*m\)*tablice' ||
    fail "$name: the link is not drawn in colours of its own"
  wait_for "Glavni ekran ZAVI-ja." "$name: text"
  key Enter
  wait_for "EDITOR EKSTENZIJA (F9)" "$name: Enter on the link"
  pane_has "PREGLEDNIK DATOTEKA" && fail "$name: topic 2 still shown"
  key Escape
  wait_for "PREGLEDNIK DATOTEKA" "$name: Esc back to topic 2"
  pane_has "EDITOR EKSTENZIJA (F9)" && fail "$name: topic 4 still shown"
  key Escape
  wait_for "(F1-Help)  (ESC-Izlaz)" "$name: Esc back to the panel"
  pane_has "HELP Sustav 1.0" && fail "$name: help still shown"
  key Escape
  wait_for "EXIT=0" "$name: leaving ZAVI"
  [ -e "$catalogue/KATALOG.NDX" ] && fail "$name: help files copied into the catalogue"
  return 0
}

mkdir -p "$work/cwd" "$HOME"
# No DORVEX.CFG: the first-run defaults make the user's data directory the catalogue.
catalogue=$HOME/.local/share/dorvex
run_case "first run"
grep -q "^POPIS"$'\r'"$" "$catalogue/DORVEX.CFG" || fail "first run: DORVEX.CFG not saved"
# The second start reads the saved file: no form this time.
run_case "second run"

# A configuration whose catalogue directory does not exist.
write_config "$work/cwd/DORVEX.CFG" 'PATH_KATALOGA=C:\NEMA\KAT' ATRIBUTI=0
catalogue=/NEMA/KAT
run_case "configured"

echo PASS
