#!/usr/bin/env bash
# ZAVI in a real terminal: starts with DORVEX.CFG in the current directory (or in the
# directory given as a Linux path), shows the clock, and leaves (Esc, Ctrl+C, SIGINT from
# outside) with its text on the terminal's normal screen, the right exit code and the
# terminal's modes as they were.
set -u
bin=$(cd "${1:?usage: zavi_start.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT

write_config "$work/DORVEX.CFG" ATRIBUTI=0

# The pane runs this: the modes before, ZAVI (its pid kept for SIGINT), the modes after.
cat >"$work/run.sh" <<RUN
cd "$work"
stty -g >stty.before
bash -c 'echo \$\$ >pid; exec "$bin/zavi"'
rc=\$?
stty -g >stty.after
exit \$rc
RUN

# start_case: a fresh pane running ZAVI, up to its clock.
start_case() {
  rm -f "$work/pid" "$work/stty.before" "$work/stty.after"
  start_pane "env TERM=xterm-256color bash '$work/run.sh'"
  wait_until 10 clock_shown || fail "$1: no clock in row 1"
}

# finish_case NAME CODE: ZAVI ended with CODE and left the terminal's modes as it found them.
finish_case() {
  expect_exit "$2"
  cmp -s "$work/stty.before" "$work/stty.after" || fail "$1: terminal modes changed"
}

box_rule=$(printf '─%.0s' $(seq 58))

start_case Esc
tmux_ send-keys Escape
finish_case Esc 0
pane_has "      ┌${box_rule}┐" || fail "Esc: no box top"
pane_has "      │  Brolentix Upis 5.0" || fail "Esc: no title in the box"
pane_has "      └${box_rule}┘" || fail "Esc: no box bottom"
pane_has "Dobar vam DOS!" || fail "Esc: no greeting"

for way in "Ctrl+C" "SIGINT"; do
  start_case "$way"
  if [[ $way == Ctrl+C ]]; then
    tmux_ send-keys C-c
  else
    kill -INT "$(cat "$work/pid")"
  fi
  finish_case "$way" 1
  pane_has "O.k.! O.k.! Samo bez panike! PPOOOOLLLAAAKKKKOOOO......." || fail "$way: no farewell"
  pane_has "│  Brolentix Upis 5.0" || fail "$way: no title box"
  pane_has "┘▒▒" || fail "$way: no shadow"
  pane_has "Dobar vam DOS!" || fail "$way: no greeting"
done

# A Linux path with a blank as the start directory: the panel opens in it.
mkdir "$work/my documents"
echo x >"$work/my documents/inside.txt"
start_pane "cd '$work' && env TERM=xterm-256color '$bin/zavi' 'my documents'"
wait_for "INSIDE   TXT"
tmux_ send-keys Escape
expect_exit 0

echo "zavi: Esc, Ctrl+C and SIGINT leave in order; a Linux start directory is taken"
