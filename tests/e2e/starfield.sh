#!/usr/bin/env bash
# ZAVI's screen saver in a real terminal: with SC_SAVER 1 the starfield (half-block cells)
# replaces the panel after a minute at rest, and a key brings the panel back.
set -u
bin=$(cd "${1:?usage: starfield.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT

mkdir -p "$work/PANEL"
write_config "$work/PANEL/DORVEX.CFG" SC_SAVER=1
printf 'hello' >"$work/PANEL/README.TXT"

stars_shown() { tmux_ capture-pane -p | grep -q '[▀▄█]' && ! screen_has "(F1-Help)"; }

start_pane "cd '$work/PANEL' && env TERM=xterm-256color '$bin/zavi'"
wait_screen " (F1-Help)  (ESC-Izlaz)" 10
screen_has "  README   TXT" || fail "no panel"
wait_until 75 stars_shown || fail "no starfield after a minute at rest"
tmux_ send-keys q
wait_screen " (F1-Help)  (ESC-Izlaz)" 10
screen_has "  README   TXT" || fail "panel not redrawn after the saver"

tmux_ send-keys Escape
expect_exit 0
echo "starfield: stars after a minute at rest, a key brought the panel back"
