#!/usr/bin/env bash
# ZAVI's DOS command line in a real terminal: typed in PROMPT mode on row 25, a command
# runs through the user's shell in the panel's directory and the panel shows the file it
# made; Alt+S opens the shell and exit comes back to the panel.
set -u
bin=$(cd "${1:?usage: command_line.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT

mkdir -p "$work/PANEL"
write_config "$work/PANEL/DORVEX.CFG"
printf 'hello' >"$work/PANEL/README.TXT"

row_has() { [[ $(row "$1") == *"$2"* ]]; }

start_pane "cd '$work/PANEL' && env TERM=xterm-256color SHELL=/bin/sh PS1='sh$ ' '$bin/zavi'"
wait_screen " (F1-Help)  (ESC-Izlaz)"

tmux_ send-keys -l 'echo hi > out.txt'
wait_until 5 row_has 25 '> echo hi > out.txt' || fail "row 25 is \"$(row 25)\""
tmux_ send-keys Enter
wait_screen "Pretisni bilo koju tipku za povratak u SHELL..."
[[ $(cat "$work/PANEL/out.txt") == hi ]] || fail "out.txt not made by the command"
tmux_ send-keys Space
wait_screen "  OUT      TXT"
wait_screen " (F1-Help)  (ESC-Izlaz)"

tmux_ send-keys M-s
wait_screen 'sh$'
tmux_ send-keys -l 'exit'
tmux_ send-keys Enter
wait_screen " (F1-Help)  (ESC-Izlaz)"
screen_has "  OUT      TXT" || fail "panel not back after the shell"

tmux_ send-keys Escape
expect_exit 0
echo "command_line: a typed command made its file in the panel, the shell came and went"
