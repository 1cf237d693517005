#!/usr/bin/env bash
# ZAVI at home in a terminal: Ctrl+Z stops it and fg brings it back drawn whole; in a
# window smaller than 80x25 the notice shows and Esc still ends it; NO_COLOR=1 draws it
# without a single colour sequence.
set -u
bin=$(cd "${1:?usage: zavi_terminal.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT

write_config "$work/DORVEX.CFG" ATRIBUTI=0

# Rows 2-25: all but the clock's row, which changes by the second.
below_clock() { tmux_ capture-pane -p | tail -n +2; }
below_clock_is() { [[ $(below_clock) == "$1" ]]; }

# Stopped from an interactive shell and continued with fg.
start_pane "cd '$work' && env PS1='shell> ' bash --norc -i"
wait_for "shell>"
tmux_ send-keys "TERM=xterm-256color '$bin/zavi'" Enter
wait_until 10 clock_shown || fail "Ctrl+Z: no clock in row 1"
screen=$(below_clock)
tmux_ send-keys C-z
wait_until 5 alternate_screen_is 0 || fail "Ctrl+Z: the shell did not get the terminal"
wait_for "Stopped"
tmux_ send-keys fg Enter
wait_until 5 alternate_screen_is 1 || fail "fg: no full screen"
wait_until 5 clock_shown || fail "fg: no clock"
wait_until 5 below_clock_is "$screen" || fail "fg: the screen did not come back whole"
tmux_ send-keys Escape
wait_until 5 alternate_screen_is 0 || fail "Esc after fg: ZAVI did not end"
wait_for "Dobar vam DOS!"

# A window too small: the notice, and Esc ends ZAVI all the same.
start_pane "cd '$work' && env TERM=xterm-256color '$bin/zavi'" 60 20
wait_for "Povecajte prozor na najmanje 80x25"
tmux_ send-keys Escape
expect_exit 0
wait_for "Dobar vam DOS!"

# What ZAVI sends, raw: the pane waits for the pipe before it starts ZAVI. A colour is an
# SGR with a parameter 30-49 (38 and 48 the 256 colours) or 90-107.
colour_sequence='\x1b\[([0-9]*;)*(3[0-9]|4[0-9]|9[0-7]|10[0-7])(;[0-9]*)*m'
for no_color in "" 1; do
  rm -f "$work/go" "$work/raw"
  start_pane "cd '$work' && while [ ! -e go ]; do sleep 0.05; done; \
env NO_COLOR=$no_color TERM=xterm-256color '$bin/zavi'"
  tmux_ pipe-pane -o "cat >'$work/raw'"
  touch "$work/go"
  wait_until 10 clock_shown || fail "NO_COLOR=$no_color: no clock in row 1"
  tmux_ send-keys Escape
  expect_exit 0
  if [[ -z $no_color ]]; then
    grep -qaP "$colour_sequence" "$work/raw" || fail "without NO_COLOR: no colour sequence found"
  else
    grep -qaP "$colour_sequence" "$work/raw" &&
      fail "NO_COLOR=1: a colour sequence: $(grep -aoP "$colour_sequence" "$work/raw" | head -n 3 | cat -v)"
    grep -qaF $'\e[0;1;7m' "$work/raw" || fail "NO_COLOR=1: no bar in bold reverse"
  fi
done
echo "zavi: Ctrl+Z and fg, a small window and Esc, NO_COLOR without colour sequences"
